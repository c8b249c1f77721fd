/*
 * Presents a won level and leads the player on. Activate stores the reward and enables the view,
 * and OnEnable then rebuilds the answer rows, places the Next button and starts the presentation.
 * That routine reveals the blocks one after another, plays the coin flight, and ends with the
 * tutorial, the review prompt or the countdown. The countdown's alpha, set while placing the
 * button, tells the routine later whether to count down. Next and Home pass through the
 * interstitial check, while the bonus video leads on when its popup closes.
 */
#include "game/home/WinSoloView.h"
#include "game/tutorial/TutorialManager.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/ui/Button.h"
#include "game/content/LevelManager.h"
#include "game/home/HomeSoloManager.h"
#include "game/presentation/AnimationsManager.h"
#include "game/presentation/PopupManager.h"
#include "game/presentation/SoundManagers.h"
#include "game/rewards/BonusVideo.h"
#include "game/rewards/CoundDownUI.h"
#include "game/services/AdsManagerAbstract.h"
#include "game/common/GameRoot.h"
#include "game/common/PreferenceKeys.h"
#include "game/common/RemoteConfigManager.h"
#include "game/store/StoreManager.h"

namespace zorvic {
namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kBlockTime = 0.2f;
constexpr float kButtonsFadeTime = 0.4f;
constexpr float kCoinPulseScale = 0.2f;
constexpr float kCoinFadeTime = 0.2f;
constexpr float kNextMoveTime = 0.2f;
// Levels of this index and above may offer the bonus video.
constexpr int kFirstBonusLevel = 5;

AdsManagerAbstract* Ads() {
    GameRoot* gc = GameRoot::Instance();
    return gc ? gc->AdsManager() : nullptr;
}

// Gives -1 without a current level, which is below both level limits used here, so neither the
// countdown nor the bonus tutorial comes up.
int NextLevelIndex(const LevelManager& levels) { return levels.CurrentLevel ? levels.CurrentLevel->index : -1; }

}  // namespace

WinSoloView::WinSoloView() { SetEnabled(false); }

void WinSoloView::Awake() {
    // Kept before anything moves the button: PlaceNextButton and EndCountDown both put it at the
    // origin, and the countdown layout needs the authored place back.
    if (_NextButton) _nextListButtonPosition = _NextButton->Transform().LocalPosition();
    engine::Button::OnTap(_NextButton, [this] { ActionAfterShowInterstitiel([this] { ListSolvedAction(); }); });
    engine::Button::OnTap(_ReturnHome, [this] { ActionAfterShowInterstitiel([this] { ReturnHome(); }); });
    engine::Button::OnTap(_BonusVideo, [this] { RewardVideoAction(); });
    if (_coinTransform) _coinGroup = _coinTransform->GetComponent<engine::CanvasGroup>();
}

// [SECTION] Opening and closing

void WinSoloView::Activate(int reward) {
    // The reward must be stored before SetEnabled, because enabling starts the presentation, which
    // reads it for the coin flight.
    _reward = reward;
    if (_CoinText) _CoinText->SetText(std::to_string(reward));
    Show();
    SetEnabled(true);
}

void WinSoloView::UnActivate() {
    SetEnabled(false);
    Hide();
}

void WinSoloView::OnEnable() {
    for (GameObject* row : _elts) {
        // Off at once: removal waits for the end of the frame.
        row->SetActive(false);
        row->Destroy();
    }
    _elts.clear();
    LevelManager* levels = LevelManager::Instance();
    if (!levels) return;
    Fill(*levels);
    PlaceNextButton(*levels);
    StartRoutine(PresentationRoutine());
}

void WinSoloView::Fill(LevelManager& levels) {
    // Everything the presentation reveals is hidden first, otherwise a second opening would start
    // with the blocks of the last one in view.
    if (_TitleView) _TitleView->SetActive(false);
    if (_contenairListInfos) _contenairListInfos->SetActive(false);
    if (_ButtonsGroup) _ButtonsGroup->alpha = 0;
    if (_coinGroup) _coinGroup->alpha = 0;

    // Progress has already moved on: the list solved is the one before
    // (the last level stays current once won, so count from the progress).
    const int solved = HomeSoloManager::ProgressIndex() - 1;
    const LevelsBO& catalogue = levels.GetLevels();
    // With progress at 8 the list shown is that of level 7. When no list is found, the title text
    // stays as it was and no rows are made.
    if (const ListeLevelBO* list = catalogue.GetListFromIndexLevel(solved)) {
        if (_TitleListText) _TitleListText->SetText(list->titleShort);
        // Taken by copy because the commas are removed for display only: "1,000" shows as "1000"
        // while the catalogue keeps its own text.
        for (std::string answer : list->answers) {
            if (!_ListElementTemplate || !_ListElementContainer) break;
            std::erase(answer, ',');
            GameObject* row = _ListElementTemplate(_ListElementContainer);
            if (auto* text = row->GetComponentInChildren<engine::Text>(true)) text->SetText(answer);
            row->SetActive(true);
            _elts.push_back(row);
        }
    }
    const GroupeLevelsBO* group = catalogue.GetGroupFromLevelIndex(solved);
    if (group && group->theme) {
        const engine::Color theme = group->theme->Color();
        if (_BackgroundCard) _BackgroundCard->outlineColor = theme;
        if (_CoundDownUI && _CoundDownUI->CountDownBackground()) _CoundDownUI->CountDownBackground()->color = theme;
    }
}

// From index 5 on, Next keeps its authored place and the countdown is prepared. At index 4 or
// below, it sits at its parent's origin and the countdown is switched off.
void WinSoloView::PlaceNextButton(LevelManager& levels) {
    const bool countdown = NextLevelIndex(levels) > 4;
    if (_NextButton) _NextButton->Transform().SetLocalPosition(countdown ? _nextListButtonPosition : Vec3{0, 0, 0});
    if (!_CoundDownUI) return;
    if (!countdown) {
        _CoundDownUI->UnActivate(false);
        return;
    }
    _CoundDownUI->gameObject()->SetActive(true);
    // PresentationRoutine reads this alpha to decide whether to start the countdown, so it must be
    // set before that routine gets there.
    if (_CoundDownUI->FadeGroup()) _CoundDownUI->FadeGroup()->alpha = 1;
    if (_CoundDownUI->CountDownText())
        _CoundDownUI->CountDownText()->SetText(std::to_string(static_cast<int>(_CountDownTime)));
}

// [SECTION] Presentation

// Level play paid the reward with the progress, in one write: the view
// only shows the coins flying.
void WinSoloView::ShowRewardFlight() {
    StoreManager* store = StoreManager::Instance();
    if (!store || _reward <= 0) return;
    const Vec3 from = _coinTransform ? _coinTransform->Transform().Position() : transform().Position();
    SoundManagers::Play(SoundsEnum::Coins);
    store->CoinAnimation(from);
}

engine::Routine WinSoloView::PresentationRoutine() {
    using Anim = AnimationsManager;
    if (_TitleView) _TitleView->SetActive(true);
    co_await Anim::ScaleRoutine(kBlockTime, _TitleView, {2, 2, 1}, {1, 1, 1});
    co_await engine::NextFrame{};
    if (_contenairListInfos) _contenairListInfos->SetActive(true);
    co_await Anim::ScaleRoutine(kBlockTime, _contenairListInfos, {0.2f, 0.2f, 1}, {1, 1, 1});
    co_await engine::NextFrame{};
    if (_ButtonsGroup) _ButtonsGroup->gameObject()->SetActive(true);
    co_await Anim::AlphaLerpeGroupRoutine(kButtonsFadeTime, _ButtonsGroup, 0, 1);
    co_await engine::NextFrame{};

    if (_coinGroup) _coinGroup->alpha = 1;
    ShowRewardFlight();
    // The coin beats for as long as the store's coin animation lasts, or for 0.2 seconds when
    // there is no store.
    const float pulse = StoreManager::Instance() ? StoreManager::Instance()->PiecesAnimationTime() : kBlockTime;
    co_await Anim::HeartBit2DRoutine(_coinTransform, pulse, kCoinPulseScale, 1);

    // Not awaited: the coin fades out while the routine goes on to the tutorial or the review
    // prompt.
    StartRoutine(Anim::AlphaLerpeGroupRoutine(kCoinFadeTime, _coinGroup, 1, 0));
    LevelManager* levels = LevelManager::Instance();
    AdsManagerAbstract* ads = Ads();
    // Asked only now, after the animations, so a reward video that became ready in the meantime
    // still counts.
    const bool offerTutorial = !BonusVideoTutorialShown() && levels && NextLevelIndex(*levels) >= kFirstBonusLevel &&
                               ads && ads->RewardVideoReady();
    engine::CanvasGroup* countdown = _CoundDownUI ? _CoundDownUI->FadeGroup() : nullptr;
    // The tolerance allows for float rounding: 0.95 counts as shown, 0.8 does not. The result is
    // taken before the tutorial popup and used after it.
    const bool countingDown = countdown && std::abs(countdown->alpha - 1.0f) <= 0.1f;
    if (!offerTutorial) {
        // The review prompt would cover the bonus-video countdown: it waits for its end.
        if (!countingDown)
            if (GameRoot* gc = GameRoot::Instance()) gc->LaunchReviewFlowLevel();
        co_await engine::NextFrame{};
    } else {
        ShowBonusVideoTutorial();
        co_await engine::NextFrame{};
        // Holds the countdown back until the popup is closed, so its seconds don't run out behind
        // it. Without a popup manager the wait ends at once.
        co_await engine::WaitUntil([] { return !PopupManager::Instance() || !PopupManager::Instance()->ISActif(); });
        co_await engine::NextFrame{};
    }

    if (countingDown) {
        // Set before the countdown starts, since EndCountDown reads it. After a tutorial it is
        // false, so the player doesn't get the review prompt on top of it.
        _askReviewAfterCountDown = !offerTutorial;
        _CoundDownUI->Activate(_CountDownTime, [this] { EndCountDown(); }, false);
    }
}

void WinSoloView::EndCountDown() {
    if (_CoundDownUI) _CoundDownUI->UnActivate(true);
    // The countdown may end after the view was closed; the slide and the review prompt belong only
    // to an open view.
    if (!IsActiveAndEnabled()) return;
    // Slides Next to the origin, the same place it has on levels without a countdown.
    StartRoutine(AnimationsManager::GoToDestination(_NextButton, kNextMoveTime, {0, 0, 0}, true));
    // The calm moment after the countdown, unless a popup (the bonus video's) is up.
    const bool popupOpen = PopupManager::Instance() && PopupManager::Instance()->ISActif();
    // The exchange clears the flag even when a popup is open, so a prompt held back here is
    // dropped rather than shown later.
    if (std::exchange(_askReviewAfterCountDown, false) && !popupOpen)
        if (GameRoot* gc = GameRoot::Instance()) gc->LaunchReviewFlowLevel();
}

bool WinSoloView::BonusVideoTutorialShown() const { return TutorialManager::HasAlreadyShowBonusVideo(); }

void WinSoloView::ShowBonusVideoTutorial() {
    PopupManager* popups = PopupManager::Instance();
    if (TutorialManager* tuto = popups ? popups->Tutorial() : nullptr) tuto->ActivateBonusVideo(_BonusVideo);
}

// [SECTION] Buttons

void WinSoloView::ActionAfterShowInterstitiel(std::function<void()> action) {
    GameRoot* gc = GameRoot::Instance();
    RemoteConfigManager* remote = gc ? gc->RemoteConfigManager() : nullptr;
    LevelManager* levels = LevelManager::Instance();
    AdsManagerAbstract* ads = Ads();
    // With first_ad_level at 3, index 2 runs the action directly and index 3 goes through the ad.
    // A missing service also means the direct way, so the button still leads on.
    if (ads && remote && levels &&
        remote->GetRemoteData(RemoteKEY::first_ad_level) <= static_cast<double>(levels->CurrentLevelIndex())) {
        // The action now belongs to the ads manager; returning here keeps it from also being run
        // below.
        ads->ShowInterstitial(std::move(action));
        return;
    }
    if (action) action();
}

void WinSoloView::ListSolvedAction() {
    GameRoot* gc = GameRoot::Instance();
    LevelManager* levels = LevelManager::Instance();
    if (!gc) return;
    // While the current group is the first one, or without a LevelManager, Next goes straight into
    // play. Later groups go back to the solo home.
    if (!levels || levels->IndexCurrentGroupe() <= 0) gc->LaunchGame();
    else gc->OpenSoloHome(false);
}

void WinSoloView::ReturnHome() {
    if (GameRoot* gc = GameRoot::Instance()) gc->OpenSoloHome(false);
}

void WinSoloView::RewardVideoAction() {
    // Stops an unfinished presentation from going on to start the countdown or open the tutorial
    // during the video.
    StopAllRoutines();
    if (AdsManagerAbstract* ads = Ads()) ads->ShowRewardVideo([this] { ShowPopup(); });
}

void WinSoloView::ShowPopup() {
    PopupManager* popups = PopupManager::Instance();
    if (!popups || !popups->BonusVideo()) return;
    // Hooked up before the popup opens, so closing it leads on as Next does, but without the
    // interstitial check.
    if (auto* bonus = popups->BonusVideo()->GetComponent<BonusVideo>())
        bonus->CloseAction += [this] { ListSolvedAction(); };
    popups->OpenBonusVideo();
}

}  // namespace zorvic
