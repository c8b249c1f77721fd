#pragma once
#include "game/scene/GameScene.h"

namespace zorvic {

// The tournament entry view: the jokers of the game, the prize table, the
// entry cost or free attempts, and the ways to play.
void BuildTournamentEntryView(engine::GameObject* views, GameScene& game);

}  // namespace zorvic
