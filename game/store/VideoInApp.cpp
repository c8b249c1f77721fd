#include "game/store/VideoInApp.h"

#include <algorithm>

#include "engine/platform/Clock.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/presentation/AnimationsManager.h"
#include "game/services/AdsManagerAbstract.h"
#include "game/common/GameRoot.h"
#include "game/common/PreferenceKeys.h"
#include "game/store/StoreManager.h"

namespace zorvic {

std::optional<int64_t> VideoInApp::LastTimeVideo() const {
    const std::optional<long long> ticks = Prefs::GetTicks(PrefKey::StoreVideo);
    if (!ticks) return std::nullopt;
    return static_cast<int64_t>(*ticks);
}

void VideoInApp::SetLastTimeVideo(int64_t ticks) { Prefs::SetTicks(PrefKey::StoreVideo, ticks); }

bool VideoInApp::CanBeActivate() const {
    const std::optional<int64_t> last = LastTimeVideo();
    // No stored time means no video has been paid yet, so the offer is available at once.
    if (!last) return true;
    const double elapsed = static_cast<double>(engine::Clock::LocalTicks() - *last) / engine::Clock::kTicksPerSecond;
    return elapsed > _TimeBetweenVideo;
}

long long VideoInApp::SecondsLeft() const {
    const std::optional<int64_t> last = LastTimeVideo();
    if (!last || CanBeActivate()) return 0;
    // With 9.1 s left this gives 10. At the exact end the division gives 0 while CanBeActivate
    // still needs more than the full time, so the minimum of 1 keeps 0 for an offer that is really
    // available.
    const int64_t end = *last + static_cast<int64_t>(_TimeBetweenVideo * engine::Clock::kTicksPerSecond);
    // Rounded up: the offer is back once the countdown has shown 0.
    return std::max<long long>(1, (end - engine::Clock::LocalTicks() + engine::Clock::kTicksPerSecond - 1) /
                                      engine::Clock::kTicksPerSecond);
}

bool VideoInApp::IsInteractable() const { return _group ? _group->interactable : true; }

void VideoInApp::Activate() {
    if (_group) _group->interactable = true;
    gameObject()->SetActive(true);
}

void VideoInApp::UnActivate() {
    if (_group) _group->interactable = false;
    gameObject()->SetActive(false);
}

void VideoInApp::ActivateWithAnimation() {
    gameObject()->SetActive(true);
    Activate();
    StartRoutine(FadeIn());
}

void VideoInApp::UnactivateWithAnimation() { StartRoutine(FadeOut()); }

engine::Routine VideoInApp::FadeIn() {
    if (_group) co_await AnimationsManager::AlphaLerpeGroupRoutine(kFadeSeconds, _group, 0, 1);
}

engine::Routine VideoInApp::FadeOut() {
    if (_group) co_await AnimationsManager::AlphaLerpeGroupRoutine(kFadeSeconds, _group, 1, 0);
    UnActivate();
    // Restored once hidden, because Activate does not touch alpha and would otherwise show a fully
    // transparent offer.
    if (_group) _group->alpha = 1;
}

void VideoInApp::OnEnable() {
    // An offer enabled during its cooldown, for example along with its parent, switches itself off
    // again.
    if (!CanBeActivate()) {
        UnActivate();
        return;
    }
    // Reopening the shop gives back a button whose video never paid, so the
    // offer cannot stay dead for the rest of the run.
    if (_group) _group->interactable = true;
}

void VideoInApp::Start() {
    if (_LaunchVideo) _LaunchVideo->onClick += [this] { Launch(); };
}

void VideoInApp::Launch() {
    GameRoot* controller = GameRoot::Instance();
    AdsManagerAbstract* ads = controller ? controller->AdsManager() : nullptr;
    // Without a video to show the button stays usable instead of going dead.
    if (!ads || !ads->RewardVideoReady()) return;
    if (_group) _group->interactable = false;
    engine::Handle<VideoInApp> self(this);
    ads->ShowRewardVideo([self] {
        if (VideoInApp* offer = self.Get()) offer->Rewarded();
    });
}

void VideoInApp::Rewarded() {
    StoreManager* store = StoreManager::Instance();
    if (!store) return;
    const engine::Vec3 from = _CoinTransform ? _CoinTransform->Transform().Position() : transform().Position();
    engine::Handle<VideoInApp> self(this);
    // The coins and the cooldown land together, before the flight: closing
    // the shop or the game mid-flight neither loses the coins nor offers the
    // video again at once.
    engine::PreferenceStore::Transaction together;
    store->AddOrUsePiecesWithAnimation(_CoinGain, from, [self] {
        if (VideoInApp* offer = self.Get()) offer->UnactivateWithAnimation();
    });
    SetLastTimeVideo(engine::Clock::LocalTicks());
}

}  // namespace zorvic
