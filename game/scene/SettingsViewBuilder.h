#pragma once
#include "game/scene/GameScene.h"

namespace zorvic {

// The settings panel with its three switches and its links, and the
// developers' debug area when asked for.
void BuildSettingsPanel(engine::GameObject* overlay, GameScene& game, bool debugMenu);

}  // namespace zorvic
