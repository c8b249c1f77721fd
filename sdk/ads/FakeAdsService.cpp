/*
 * Records the calls made by the code under test and lets the test fire the network's events by
 * hand, synchronously.
 */
#include "sdk/ads/FakeAdsService.h"

namespace sdk {

void FakeAdsService::Init(const std::string& appKey) { appKeys.push_back(appKey); }

// Showing uses up the ready ad but fires no event; the test calls CloseInterstitial for that.
void FakeAdsService::ShowInterstitial() {
    ++interstitialShows;
    interstitialReady = false;
}

void FakeAdsService::SetRewardedAvailable(bool available) {
    rewardedAvailable = available;
    RewardedVideoAvailabilityChanged(available);
}

void FakeAdsService::MakeInterstitialReady() {
    interstitialReady = true;
    InterstitialReady();
}

void FakeAdsService::CloseInterstitial() { InterstitialClosed(); }

void FakeAdsService::GrantReward(int amount, const std::string& rewardName) {
    // After shows of "a" and "b" the reward names "b"; the default applies only when nothing was
    // shown.
    const std::string placement = rewardedShows.empty() ? "DefaultRewardedVideo" : rewardedShows.back();
    RewardedVideoRewarded(AdPlacement{placement, rewardName, amount});
}

void FakeAdsService::CloseRewardedVideo() { RewardedVideoClosed(); }

void FakeAdsService::CompleteBannerLoad() {
    bannerVisible = true;
    BannerLoaded(bannerHeight);
}

}  // namespace sdk
