#pragma once
#include "game/scene/GameScene.h"

namespace zorvic {

// The tournament result view: the praise word, the time and the rank
// badges, the player's row, the bonus-video countdown and the ways on.
void BuildWinTournamentView(engine::GameObject* views, GameScene& game);

}  // namespace zorvic
