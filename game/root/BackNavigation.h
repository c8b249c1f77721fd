#pragma once

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace zorvic {

class GameController;

// What the back key does (Escape, Android's back): the top popup or alert
// closes as its close or cancel button would; otherwise an overlay (settings,
// shop) closes, or the game goes back one view; on the home screen it asks
// before leaving the game.
class BackNavigation {
public:
    static void Back(GameController& controller);
    // The last shown, tappable button named "CloseButton" under root: the
    // one drawn on top. Null when there is none.
    static engine::Button* TopCloseButton(engine::GameObject* root);

private:
    static bool ClosePopup();
    static bool CloseOverlay(GameController& controller);
    static void BackOneView(GameController& controller);
    static void AskToLeave();
};

}  // namespace zorvic
