/*
 * Simulates an ad network with overlays drawn in the game. Interstitials and rewarded videos share
 * screen_, so only one of them can be open, while the banner has its own host. Answers to load and
 * show calls are posted to deferred_, whereas the events that follow a player closing or finishing
 * an ad fire directly from the view's callback. Init must come before loading or showing.
 */
#include "sdk/ads/DesktopAdsService.h"

#include "engine/core/Log.h"
#include "sdk/ads/HouseBanner.h"
#include "sdk/ads/HouseInterstitial.h"

namespace sdk {
namespace {

const AdError kNotStarted{508, "Ads not started: call Init first"};
const AdError kNoFill{509, "No ads to show"};
const AdError kBusy{510, "Another ad is on screen"};
const AdError kNoScene{520, "No scene to show the ad in"};

constexpr const char* kNetwork = "house";
constexpr const char* kInstance = "Desktop house ads";

}  // namespace

DesktopAdsService::DesktopAdsService(AdsDesktopSettings settings) : settings_(settings) {}

// The warning is logged at once and only the event waits. The event is captured by reference,
// being a member of this service, and the error by value.
void DesktopAdsService::PostFailure(engine::Action<AdError>& event, AdError error) {
    engine::Log::Warning("Ads: " + error.description);
    deferred_.Post([&event, error] { event(error); });
}

// Only the first call counts; a later one is ignored along with its key. An empty key changes
// nothing but the log line.
void DesktopAdsService::Init(const std::string& appKey) {
    if (initialized_) return;
    initialized_ = true;
    engine::Log::Info(std::string("Ads: desktop house ads started") + (appKey.empty() ? " without an app key" : ""));
    deferred_.Post([this] { RewardedVideoAvailabilityChanged(IsRewardedVideoAvailable()); });
}

// The flag is also remembered, so a video opened during a pause starts out held.
void DesktopAdsService::OnApplicationPause(bool paused) {
    paused_ = paused;
    if (SponsorBreak* video = video_.Get()) video->paused = paused;
}

void DesktopAdsService::LoadInterstitial() {
    if (!initialized_) return PostFailure(InterstitialLoadFailed, kNotStarted);
    if (!settings_.interstitialsAvailable) return PostFailure(InterstitialLoadFailed, kNoFill);
    // Readiness flips inside the posted call, so IsInterstitialReady does not turn true within
    // LoadInterstitial itself.
    deferred_.Post([this] {
        interstitialReady_ = true;
        InterstitialReady();
    });
}

void DesktopAdsService::ShowInterstitial() {
    if (!interstitialReady_) return PostFailure(InterstitialShowFailed, kNoFill);
    if (screen_.IsOpen()) return PostFailure(InterstitialShowFailed, kBusy);
    engine::GameObject* content = screen_.Open();
    if (!content) return PostFailure(InterstitialShowFailed, kNoScene);
    // Used up only once the overlay has opened, so a kBusy or kNoScene failure keeps the loaded ad
    // for another try.
    interstitialReady_ = false;
    auto* view = content->AddComponent<HouseInterstitial>();
    view->Build(settings_.texts);
    view->onClosed = [this] { CloseInterstitial(); };
    deferred_.Post([this] {
        InterstitialOpened();
        InterstitialShowSucceeded();
    });
    AnnounceShown("interstitial", "DefaultInterstitial");
}

void DesktopAdsService::CloseInterstitial() {
    screen_.Close();
    InterstitialClosed();
}

bool DesktopAdsService::IsRewardedVideoAvailable() const {
    return initialized_ && settings_.videosAvailable && !screen_.IsOpen();
}

void DesktopAdsService::ShowRewardedVideo(const std::string& placement) {
    // A screen already in use makes the video unavailable too, and is reported here as kNoFill.
    if (!IsRewardedVideoAvailable()) return PostFailure(RewardedVideoShowFailed, initialized_ ? kNoFill : kNotStarted);
    engine::GameObject* content = screen_.Open();
    if (!content) return PostFailure(RewardedVideoShowFailed, kNoScene);
    auto* view = content->AddComponent<SponsorBreak>();
    view->Build(settings_.rewardedSeconds, settings_.texts);
    view->paused = paused_;
    // Captured by value below, since the view's callbacks run long after this call returns. An
    // empty placement becomes "DefaultRewardedVideo", and the reward is one "Reward".
    const AdPlacement reward{placement.empty() ? "DefaultRewardedVideo" : placement, "Reward", 1};
    view->onFinished = [this, reward] { FinishVideo(reward, true); };
    view->onClosed = [this, reward] { FinishVideo(reward, false); };
    video_ = view;
    deferred_.Post([this] {
        RewardedVideoOpened();
        RewardedVideoAvailabilityChanged(false);
        RewardedVideoStarted();
    });
    AnnounceShown("rewarded_video", reward.name);
}

// The overlay closes before availability is read, as IsRewardedVideoAvailable is false while it is
// open. A watched video fires Ended, Rewarded, Closed and then availability; one closed early
// fires only the last two.
void DesktopAdsService::FinishVideo(const AdPlacement& placement, bool rewarded) {
    video_.Reset();
    screen_.Close();
    engine::Log::Info("Ads: sponsor break " + placement.name + (rewarded ? " watched" : " closed early"));
    if (rewarded) {
        RewardedVideoEnded();
        RewardedVideoRewarded(placement);
    }
    RewardedVideoClosed();
    RewardedVideoAvailabilityChanged(IsRewardedVideoAvailable());
}

void DesktopAdsService::LoadBanner() {
    if (!initialized_) return PostFailure(BannerLoadFailed, kNotStarted);
    engine::GameObject* content = banner_.Open();
    if (!content) return PostFailure(BannerLoadFailed, kNoScene);
    HouseBanner::Build(content, BannerHeight(), settings_.texts);
    // A sponsor break or promo already on screen stays above the strip.
    screen_.Raise();
    // The height is read when the event fires, not when it is posted.
    deferred_.Post([this] { BannerLoaded(BannerHeight()); });
    AnnounceShown("banner", "DefaultBanner");
}

void DesktopAdsService::ShowBanner() {
    banner_.SetVisible(true);
    screen_.Raise();
}

void DesktopAdsService::HideBanner() { banner_.SetVisible(false); }

// Revenue is reported as a known 0.0 rather than none, while country stays none. The data is
// copied into the posted call because the local is gone by then.
void DesktopAdsService::AnnounceShown(const std::string& adUnit, const std::string& placement) {
    ImpressionData data;
    data.adUnit = adUnit;
    data.adNetwork = kNetwork;
    data.instanceName = kInstance;
    data.placement = placement;
    data.precision = "estimated";
    data.revenue = 0.0;
    deferred_.Post([this, data] { ImpressionDataSuccess(data); });
}

}  // namespace sdk
