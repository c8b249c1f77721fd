#pragma once
#include "game/scene/GameScene.h"

namespace zorvic {

// The solo win view: the list just solved, the reward, the bonus-video
// countdown and the ways on.
void BuildWinSoloView(engine::GameObject* views, GameScene& game);

}  // namespace zorvic
