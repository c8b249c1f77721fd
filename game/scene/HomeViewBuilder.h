#pragma once
#include "game/scene/GameScene.h"

namespace zorvic {

// The home screen: the game's name, the two modes, settings and shop.
void BuildHomeView(engine::GameObject* views, GameScene& game);
// The solo home: the current group and the way into its next level.
void BuildSoloHomeView(engine::GameObject* views, GameScene& game);
// Tournament home, entry, account creation and result views, and the
// board-game view: frames with their way back.
void BuildOnlineViews(engine::GameObject* views, GameScene& game);
// The toast of notifications the desktop could not show, over everything.
void BuildNotificationToast(engine::GameObject* canvas);

}  // namespace zorvic
