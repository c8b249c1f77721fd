#pragma once
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/View.h"

namespace zorvic {

class CoundDownUI;
class LevelManager;

// Shown after a solo level is won: the list just solved, the coin reward
// (already paid by level play) with its flight, the bonus-video offer during a countdown, and the
// ways on (next level or solo home), with an interstitial between once the
// player is far enough.
class WinSoloView : public View {
public:
    // Authored with the scene.
    engine::GameObject* _TitleView = nullptr;
    engine::GameObject* _contenairListInfos = nullptr;
    engine::Text* _TitleListText = nullptr;
    engine::GameObject* _ListElementContainer = nullptr;
    // Makes one answer row (an object with a Text) inside the container.
    std::function<engine::GameObject*(engine::GameObject* parent)> _ListElementTemplate;
    engine::Image* _BackgroundCard = nullptr;
    engine::CanvasGroup* _ButtonsGroup = nullptr;
    engine::GameObject* _coinTransform = nullptr;
    engine::Text* _CoinText = nullptr;
    // The "next" button.
    engine::GameObject* _NextButton = nullptr;
    engine::GameObject* _ReturnHome = nullptr;
    engine::GameObject* _BonusVideo = nullptr;
    CoundDownUI* _CoundDownUI = nullptr;
    float _CountDownTime = 5;

    // The view starts switched off: each Activate switches it on, which fills it.
    WinSoloView();

    void Activate(int reward);
    void UnActivate();
    void ListSolvedAction();
    void ReturnHome();
    void RewardVideoAction();
    void ShowPopup();
    void ActionAfterShowInterstitiel(std::function<void()> action);

    int Reward() const { return _reward; }
    const std::vector<engine::GameObject*>& Elements() const { return _elts; }

    void Awake() override;
    void OnEnable() override;

private:
    void Fill(LevelManager& levels);
    void PlaceNextButton(LevelManager& levels);
    void EndCountDown();
    void ShowRewardFlight();
    engine::Routine PresentationRoutine();

    // Tutorial hooks: the bonus-video step of the tutorial, pointing at the button.
    bool BonusVideoTutorialShown() const;
    void ShowBonusVideoTutorial();

    engine::Vec3 _nextListButtonPosition;
    std::vector<engine::GameObject*> _elts;
    engine::CanvasGroup* _coinGroup = nullptr;
    int _reward = 0;
    // The review prompt was held back so as not to cover the countdown.
    bool _askReviewAfterCountDown = false;
};

}  // namespace zorvic
