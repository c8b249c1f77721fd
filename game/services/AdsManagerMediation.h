#pragma once
#include <optional>
#include <string>

#include "engine/core/Routine.h"

#include "game/services/AdsManagerAbstract.h"

namespace sdk {
class IAdsService;
struct ImpressionData;
struct AdPlacement;
struct AdError;
}  // namespace sdk

namespace zorvic {

// Ads through the mediation SDK: the bottom banner, interstitials between
// screens and rewarded videos, each with the follow-up its caller gave.
class AdsManagerMediation : public AdsManagerAbstract {
public:
    // Authored with the scene (from the settings file).
    std::string APP_KEY;
    // The platform name reported with every impression.
    std::string AD_PLATFORM;

    // Starts the SDK, loads an interstitial and the banner. Runs on every
    // focus change; the SDK events are subscribed on the first run only,
    // so each event reaches each handler once.
    void Initialize() override;
    bool ShowBanner() override;
    float HeigthBanner() override;
    bool ShowInterstitial(Onclose onclose) override;
    void ShowRewardVideo(Onclose onclose) override;
    bool RewardVideoReady() override;
    bool BannerHeigthReady() override;
    void SetAdsremoved(bool value) override;

    void OnApplicationFocus(bool hasFocus) override;

private:
    void SubscribeHandlers(sdk::IAdsService& ads);
    void OnInterstitialClosed();
    void OnInterstitialShowFailed(const sdk::AdError& error);
    void OnRewarded(const sdk::AdPlacement& placement);
    void OnBannerLoaded(float height);
    void OnBannerLoadFailed(const sdk::AdError& error);
    engine::Routine BannerRetryRoutine(double delay);
    void OnImpression(const std::optional<sdk::ImpressionData>& data);
    // Clears the pending follow-up before running it, so it runs once even
    // when it asks for another ad.
    static void RunPending(Onclose& pending);

    Onclose _actionOnVideoReward;
    Onclose _actionOnInterstitial;
    bool _handlersSubscribed = false;
    double _bannerRetryDelay = 1.0;
    bool _bannerRetryPending = false;
};

}  // namespace zorvic
