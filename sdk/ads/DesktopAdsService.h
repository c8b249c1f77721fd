#pragma once
#include <string>

#include "engine/core/Object.h"
#include "sdk/ads/AdsDesktopSettings.h"
#include "sdk/ads/IAdsService.h"
#include "sdk/ads/SponsorBreak.h"
#include "sdk/core/Deferred.h"
#include "sdk/overlay/OverlayHost.h"

namespace sdk {

// House ads drawn by the game itself: a sponsor break for rewarded videos,
// a promo card for interstitials and a promo strip for the banner. Events
// that answer a call arrive on a later frame, as from a real network.
class DesktopAdsService : public IAdsService {
public:
    explicit DesktopAdsService(AdsDesktopSettings settings);

    void Init(const std::string& appKey) override;
    void OnApplicationPause(bool paused) override;

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialReady_; }
    void ShowInterstitial() override;

    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo(const std::string& placement) override;

    void LoadBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    float BannerHeight() const override { return static_cast<float>(settings_.bannerHeight); }

private:
    void FinishVideo(const AdPlacement& placement, bool rewarded);
    void CloseInterstitial();
    // Events the network reports once an ad is on screen.
    void AnnounceShown(const std::string& adUnit, const std::string& placement);
    void PostFailure(engine::Action<AdError>& event, AdError error);

    AdsDesktopSettings settings_;
    bool initialized_ = false;
    bool interstitialReady_ = false;
    bool paused_ = false;
    OverlayHost screen_{"AdOverlay"};
    OverlayHost banner_{"AdBanner"};
    engine::Handle<SponsorBreak> video_;
    Deferred deferred_;
};

}  // namespace sdk
