#pragma once
#include "game/scene/GameScene.h"

namespace zorvic {

// The account creation view: the name field, the avatar grid, the
// highlight frame and the create button.
void BuildAccountView(engine::GameObject* views, GameScene& game);

}  // namespace zorvic
