#pragma once
#include <optional>
#include <string>

#include "engine/core/Action.h"
#include "sdk/ads/AdTypes.h"

namespace sdk {

// Ad mediation: interstitials, rewarded videos, a bottom banner and the
// impression data of each shown ad. Events fire on the main thread.
class IAdsService {
public:
    virtual ~IAdsService() = default;

    // [Interstitials]
    engine::Action<> InterstitialReady;
    engine::Action<AdError> InterstitialLoadFailed;
    engine::Action<> InterstitialOpened;
    engine::Action<> InterstitialShowSucceeded;
    engine::Action<AdError> InterstitialShowFailed;
    engine::Action<> InterstitialClicked;
    engine::Action<> InterstitialClosed;

    // [Rewarded videos]
    engine::Action<bool> RewardedVideoAvailabilityChanged;
    engine::Action<> RewardedVideoOpened;
    engine::Action<> RewardedVideoStarted;
    engine::Action<> RewardedVideoEnded;
    engine::Action<AdPlacement> RewardedVideoRewarded;
    engine::Action<AdPlacement> RewardedVideoClicked;
    engine::Action<AdError> RewardedVideoShowFailed;
    engine::Action<> RewardedVideoClosed;

    // [Banner] Loaded carries the banner's height in layout units.
    engine::Action<float> BannerLoaded;
    engine::Action<AdError> BannerLoadFailed;
    engine::Action<> BannerClicked;
    engine::Action<> BannerScreenPresented;
    engine::Action<> BannerScreenDismissed;
    engine::Action<> BannerLeftApplication;

    // [Offer wall] Credited carries (credits, totalCredits).
    engine::Action<bool> OfferwallAvailable;
    engine::Action<> OfferwallOpened;
    engine::Action<> OfferwallClosed;
    engine::Action<AdError> OfferwallShowFailed;
    engine::Action<int, int> OfferwallCredited;
    engine::Action<AdError> OfferwallCreditsFailed;

    // [Impressions] None when the network sent no data.
    engine::Action<std::optional<ImpressionData>> ImpressionDataSuccess;

    virtual void Init(const std::string& appKey) = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;

    // Loads and shows the banner at the bottom of the screen.
    virtual void LoadBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // Height of the bottom banner format, layout units.
    virtual float BannerHeight() const = 0;
};

}  // namespace sdk
