/*
 * Runs the game's ads through the mediation SDK and returns control to the game when an ad is
 * over. Initialize starts the SDK, subscribes the handlers and requests an interstitial and the
 * banner. The show methods put the caller's follow-up in a pending field, and the SDK's events
 * later run it through RunPending: closing or failing for an interstitial, the reward for a video.
 * Banner failures start a delayed retry whose wait grows until a banner loads. Ad revenue is
 * passed on to analytics, and the remaining events are only logged.
 */
#include "game/services/AdsManagerMediation.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/presentation/Toast.h"
#include "sdk/Services.h"

namespace zorvic {
namespace {

// A failed banner is asked for again after this long, twice as long after
// each new failure, up to the cap: a network that is down is not asked every frame.
constexpr double kFirstBannerRetry = 1.0;
// The waits run 1, 2, 4, 8, 16, 32, 64 and then 120 seconds, where doubling 64 would give 128.
constexpr double kLongestBannerRetry = 120.0;

// [SECTION] Log lines of the events that only get logged

std::string Detail(const sdk::AdError& e) { return " error " + std::to_string(e.code) + " " + e.description; }
std::string Detail(bool available) { return available ? " available" : " unavailable"; }
std::string Detail(const sdk::AdPlacement& p) { return " placement " + p.name; }
std::string Detail(float height) { return " height " + std::to_string(height); }

template <class... A>
std::string Details(const A&... args) {
    // The fold starts from an empty string, so an event without arguments gives an empty text. A
    // height of 50 gives " height 50.000000".
    return (std::string() + ... + Detail(args));
}

// A handler that logs the event by name with whatever it carries.
auto Logged(std::string name) {
    // Takes any arguments, so one handler fits events of different signatures as long as each
    // argument type has a Detail overload.
    return [name](const auto&... args) { engine::Log::Info("Ads " + name + Details(args...)); };
}

std::string OrElse(const std::optional<std::string>& value, const char* fallback) {
    return value ? *value : std::string(fallback);
}

}  // namespace

// [SECTION] Start and banner

void AdsManagerMediation::OnApplicationFocus(bool hasFocus) {
    // The SDK is told about pauses, the opposite of focus, hence the negation.
    sdk::Services::Ads().OnApplicationPause(!hasFocus);
    Initialize();
}

void AdsManagerMediation::Initialize() {
    sdk::IAdsService& ads = sdk::Services::Ads();
    ads.Init(APP_KEY);
    if (!_handlersSubscribed) {
        SubscribeHandlers(ads);
        _handlersSubscribed = true;
    }
    // Requested ahead of need, since ShowInterstitial shows an ad only if one is already loaded.
    ads.LoadInterstitial();
    ShowBanner();
}

bool AdsManagerMediation::ShowBanner() {
    // This check also ends the banner retries: once ads are removed no load is requested, so no
    // new failure can follow from it.
    if (Adsremoved()) return false;
    sdk::Services::Ads().LoadBanner();
    return true;
}

float AdsManagerMediation::HeigthBanner() { return Adsremoved() ? 0.0f : sdk::Services::Ads().BannerHeight(); }

// Height 0 stands for not ready, so this stays false for as long as ads are removed.
bool AdsManagerMediation::BannerHeigthReady() { return HeigthBanner() != 0.0f; }

void AdsManagerMediation::SetAdsremoved(bool value) {
    // The flag is stored before the banner is hidden, so from here on ShowBanner refuses to load
    // another one. Passing false only stores the flag, and the banner returns with the next
    // ShowBanner.
    AdsManagerAbstract::SetAdsremoved(value);
    if (value) sdk::Services::Ads().HideBanner();
}

// [SECTION] Interstitials and rewarded videos

bool AdsManagerMediation::ShowInterstitial(Onclose onclose) {
    // When no ad may be shown the follow-up still runs, at once, because the caller's next screen
    // depends on it.
    if (Adsremoved() || !TimerIsDownInterstitial()) {
        if (onclose) onclose();
        return false;
    }
    try {
        InterstitialActionConstante.Invoke();
        sdk::IAdsService& ads = sdk::Services::Ads();
        if (ads.IsInterstitialReady()) {
            // Stored before the ad is shown, so the follow-up is in place whenever the closed or
            // failed event arrives.
            _actionOnInterstitial = std::move(onclose);
            ads.ShowInterstitial();
            return true;
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Ads ShowInterstitial failed: ") + e.what());
        _actionOnInterstitial = {};
        if (onclose) onclose();
        return false;
    }
    // No ad was ready, so no closing event will come and the follow-up runs now. The true result
    // means that the rules allowed an ad, not that one is on screen.
    if (onclose) onclose();
    return true;
}

void AdsManagerMediation::ShowRewardVideo(Onclose onclose) {
    // Here onclose is the reward step: it waits for OnRewarded, and without an available video it
    // is dropped without running.
    RewardAdStartAction.Invoke();
    sdk::IAdsService& ads = sdk::Services::Ads();
    if (!ads.IsRewardedVideoAvailable()) {
        // Every video offer goes through here: a tap that shows nothing says why.
        Toast::ShowKey("notices.no-video");
        return;
    }
    _actionOnVideoReward = std::move(onclose);
    ads.ShowRewardedVideo("");
}

bool AdsManagerMediation::RewardVideoReady() { return sdk::Services::Ads().IsRewardedVideoAvailable(); }

void AdsManagerMediation::RunPending(Onclose& pending) {
    Onclose action = std::exchange(pending, {});
    if (action) action();
}

// [SECTION] SDK events

void AdsManagerMediation::SubscribeHandlers(sdk::IAdsService& ads) {
    // The SDK may outlive this component: a handler does nothing once it is gone.
    engine::Handle<AdsManagerMediation> self(this);
    // Turns a member function into a handler for any event signature, passing the event's
    // arguments on unchanged.
    auto call = [self](auto method) {
        return [self, method](const auto&... args) {
            if (AdsManagerMediation* m = self.Get()) (m->*method)(args...);
        };
    };
    ads.ImpressionDataSuccess += call(&AdsManagerMediation::OnImpression);

    ads.RewardedVideoOpened += Logged("RewardedVideoOpened");
    ads.RewardedVideoClicked += Logged("RewardedVideoClicked");
    ads.RewardedVideoClosed += Logged("RewardedVideoClosed");
    ads.RewardedVideoAvailabilityChanged += Logged("RewardedVideoAvailabilityChanged");
    ads.RewardedVideoStarted += Logged("RewardedVideoStarted");
    ads.RewardedVideoEnded += Logged("RewardedVideoEnded");
    ads.RewardedVideoRewarded += call(&AdsManagerMediation::OnRewarded);
    ads.RewardedVideoShowFailed += Logged("RewardedVideoShowFailed");

    ads.BannerLoaded += call(&AdsManagerMediation::OnBannerLoaded);
    ads.BannerLoadFailed += call(&AdsManagerMediation::OnBannerLoadFailed);
    ads.BannerClicked += Logged("BannerClicked");
    ads.BannerScreenPresented += Logged("BannerScreenPresented");
    ads.BannerScreenDismissed += Logged("BannerScreenDismissed");
    ads.BannerLeftApplication += Logged("BannerLeftApplication");

    ads.InterstitialReady += Logged("InterstitialReady");
    ads.InterstitialLoadFailed += Logged("InterstitialLoadFailed");
    ads.InterstitialShowSucceeded += Logged("InterstitialShowSucceeded");
    ads.InterstitialShowFailed += call(&AdsManagerMediation::OnInterstitialShowFailed);
    ads.InterstitialClicked += Logged("InterstitialClicked");
    ads.InterstitialOpened += Logged("InterstitialOpened");
    ads.InterstitialClosed += call(&AdsManagerMediation::OnInterstitialClosed);

    ads.OfferwallClosed += Logged("OfferwallClosed");
    ads.OfferwallOpened += Logged("OfferwallOpened");
    ads.OfferwallShowFailed += Logged("OfferwallShowFailed");
    // Has its own handler because an int converts equally well to the bool and float overloads of
    // Detail, so Logged would not compile for it.
    ads.OfferwallCredited += [](int credits, int totalCredits) {
        engine::Log::Info("Ads OfferwallCredited credits " + std::to_string(credits) + " totalCredits " +
                          std::to_string(totalCredits));
    };
    ads.OfferwallCreditsFailed += Logged("OfferwallCreditsFailed");
    ads.OfferwallAvailable += Logged("OfferwallAvailable");
}

void AdsManagerMediation::OnInterstitialClosed() {
    // The ad just closed is used up, so the next one is requested before the game moves on.
    sdk::Services::Ads().LoadInterstitial();
    RunPending(_actionOnInterstitial);
    SetTimerPub();
}

void AdsManagerMediation::OnInterstitialShowFailed(const sdk::AdError& error) {
    Logged("InterstitialShowFailed")(error);
    // No ad will close: the screen waiting on it moves on now.
    RunPending(_actionOnInterstitial);
}

void AdsManagerMediation::OnRewarded(const sdk::AdPlacement& placement) {
    RewardSucessActionConstante.Invoke();
    RunPending(_actionOnVideoReward);
    // Rewarded videos count for the spacing too: the wait before the next interstitial starts
    // again from here.
    SetTimerPub();
    engine::Log::Info("Ads reward " + std::to_string(placement.rewardAmount) + " " + placement.rewardName);
}

void AdsManagerMediation::OnBannerLoaded(float height) {
    Logged("BannerLoaded")(height);
    // A banner that loads ends the series of failures, so the next failure waits one second again.
    _bannerRetryDelay = kFirstBannerRetry;
}

void AdsManagerMediation::OnBannerLoadFailed(const sdk::AdError& error) {
    Logged("BannerLoadFailed")(error);
    // One retry at a time: failures that arrive while one is waiting neither start a second
    // routine nor double the delay.
    if (_bannerRetryPending) return;
    _bannerRetryPending = true;
    StartRoutine(BannerRetryRoutine(_bannerRetryDelay));
    _bannerRetryDelay = std::min(_bannerRetryDelay * 2, kLongestBannerRetry);
}

engine::Routine AdsManagerMediation::BannerRetryRoutine(double delay) {
    co_await engine::WaitSeconds(delay);
    // Cleared before the new request, so that a failure of this request can schedule the next
    // retry.
    _bannerRetryPending = false;
    ShowBanner();
}

void AdsManagerMediation::OnImpression(const std::optional<sdk::ImpressionData>& data) {
    // Impressions without data are not reported.
    if (!data) return;
    // Missing names are replaced by a fixed text and missing revenue by 0, so each event carries
    // the same set of parameters.
    sdk::AnalyticsParams params{
        {"ad_platform", AD_PLATFORM},
        {"ad_source", OrElse(data->adNetwork, "No ad_network")},
        {"ad_unit_name", OrElse(data->adUnit, "No ad_unit")},
        {"ad_format", OrElse(data->instanceName, "No instance_name")},
        {"currency", std::string("USD")},
        {"value", data->revenue.value_or(0.0)},
    };
    sdk::Services::RemoteConfig().LogEvent("custom_ad_impression", params);
}

}  // namespace zorvic
