#pragma once
#include "game/scene/GameScene.h"

namespace zorvic {

// The tournament home: a carousel of tournament cards (title, countdown,
// prize or result, ranking column), Play for the centred one, the coin
// counter and a way back.
void BuildTournamentHomeView(engine::GameObject* views, GameScene& game);

}  // namespace zorvic
