#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace zorvic {

// The popup over a lost game: continue the same game (free for a rewarded
// video while the 4-to-0 countdown runs, for coins afterwards) or give up.
// The level-play screen wires its two buttons.
class PopupGameOver : public engine::Component {
public:
    // Authored with the scene.
    engine::Button* _GameOverButton = nullptr;
    engine::Button* _TryAgainButton = nullptr;
    // Its parent object is the countdown badge.
    engine::Text* _TextCountdDown = nullptr;
    engine::Text* _TextCostRetry = nullptr;
    // The two faces of the continue button, each with its own opacity group.
    engine::GameObject* _Coin = nullptr;
    engine::GameObject* _Pub = nullptr;

    // The continue is offered for a rewarded video.
    bool IsPub = false;

    engine::Button* GameOverButton() const { return _GameOverButton; }
    engine::Button* TryAgainButton() const { return _TryAgainButton; }
    engine::GameObject* Coin() const { return _Coin; }
    engine::GameObject* Pub() const { return _Pub; }
    engine::GameObject* CountDownBadge() const;
    bool IsShown() const { return gameObject()->activeInHierarchy(); }

    // Shows the popup with the continue price; the countdown starts with it.
    void Activate(int priceRetry);
    // Hiding stops the countdown.
    void UnActivate();
    engine::Routine CountDownAnimation();

    void Awake() override;
    void OnEnable() override;

private:
    engine::CanvasGroup* _group = nullptr;
    engine::CanvasGroup* _coinGroup = nullptr;
    engine::CanvasGroup* _pubGroup = nullptr;
};

}  // namespace zorvic
