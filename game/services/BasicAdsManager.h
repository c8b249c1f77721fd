#pragma once
#include "game/services/AdsManagerAbstract.h"

namespace zorvic {

// An ad manager that shows nothing: no banner (height 0, ready at once),
// interstitials pass straight to their follow-up, no rewarded video.
class BasicAdsManager : public AdsManagerAbstract {
public:
    bool ShowBanner() override { return false; }
    float HeigthBanner() override { return 0; }
    bool ShowInterstitial(Onclose onclose) override {
        if (onclose) onclose();
        return false;
    }
    void ShowRewardVideo(Onclose) override { RewardAdStartAction.Invoke(); }
    bool RewardVideoReady() override { return false; }
    bool BannerHeigthReady() override { return true; }
};

}  // namespace zorvic
