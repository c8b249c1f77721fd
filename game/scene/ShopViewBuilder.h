#pragma once
#include "game/scene/GameScene.h"

namespace zorvic {

// The shop, drawn over the current view: the coin counter, the free-coins
// video offer and one card per product of the catalogue.
void BuildShopView(engine::GameObject* overlay, GameScene& game);

}  // namespace zorvic
