#pragma once
#include <string>
#include <vector>

#include "sdk/ads/IAdsService.h"

namespace sdk {

// Ads for tests: calls are recorded and nothing happens by itself; the test
// says when a video is available, grants the reward, closes the ad.
class FakeAdsService : public IAdsService {
public:
    void Init(const std::string& appKey) override;
    void OnApplicationPause(bool isPaused) override { paused = isPaused; }

    void LoadInterstitial() override { ++interstitialLoads; }
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial() override;

    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    void ShowRewardedVideo(const std::string& placement) override { rewardedShows.push_back(placement); }

    void LoadBanner() override { ++bannerLoads; }
    void ShowBanner() override { bannerVisible = true; }
    void HideBanner() override { bannerVisible = false; }
    float BannerHeight() const override { return bannerHeight; }

    // Test side: each changes the state and fires the matching events.
    void SetRewardedAvailable(bool available);
    void MakeInterstitialReady();
    void CloseInterstitial();
    // Rewards the last requested placement.
    void GrantReward(int amount = 1, const std::string& rewardName = "Reward");
    void CloseRewardedVideo();
    void CompleteBannerLoad();
    void SendImpression(const ImpressionData& data) { ImpressionDataSuccess(data); }

    // Recorded state.
    std::vector<std::string> appKeys;
    bool paused = false;
    bool interstitialReady = false;
    bool rewardedAvailable = false;
    bool bannerVisible = false;
    float bannerHeight = 150;
    int interstitialLoads = 0;
    int interstitialShows = 0;
    int bannerLoads = 0;
    std::vector<std::string> rewardedShows;
};

}  // namespace sdk
