#pragma once
#include "game/scene/GameScene.h"

namespace zorvic {

// The solo home: the carousel of group cards, their level rows, Play.
void BuildSoloHomeView(engine::GameObject* views, GameScene& game);

}  // namespace zorvic
