#pragma once

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace zorvic {

class GameController;

// What the back key does (Escape, Android's back), topmost layer first: a
// layer a service draws over the game (an ad, the review prompt, the
// purchase sheet) closes as its own way out would (the ad's X, "Later",
// "Cancel"), or waits while it offers none; then the top popup or alert
// closes as its close or cancel button would; otherwise an overlay
// (settings, shop) closes, or the game goes back one view; on the home
// screen it asks before leaving the game. Nothing under a covering layer moves.
class BackNavigation {
public:
    static void Back(GameController& controller);
    // The last shown, tappable button named "CloseButton" under root: the
    // one drawn on top. Null when there is none.
    static engine::Button* TopCloseButton(engine::GameObject* root);

private:
    static bool CloseCoveringLayer(GameController& controller);
    static bool ClosePopup();
    static bool CloseOverlay(GameController& controller);
    static void BackOneView(GameController& controller);
    static void AskToLeave();
};

}  // namespace zorvic
