#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Action.h"
#include "engine/core/Component.h"

namespace zorvic {

// What the game asks of advertising; the shared rules live here.
class AdsManagerAbstract : public engine::Component {
public:
    using Onclose = std::function<void()>;
    static constexpr const char* KEYADSREMOVED = "ADSREMOVED";

    engine::Action<> InterstitialActionConstante;
    engine::Action<> RewardSucessActionConstante;
    engine::Action<> RewardAdStartAction;

    bool Adsremoved() const;
    // Implementations also take their banner down when ads are removed.
    virtual void SetAdsremoved(bool value);
    static int64_t LastTimePubOpen();
    static void SetTimerPub();
    // True when more than interval_between_ads seconds passed since the last one.
    bool TimerIsDownInterstitial() const;

    virtual void Initialize() {}
    virtual bool ShowBanner() = 0;
    virtual float HeigthBanner() = 0;
    virtual bool ShowInterstitial(Onclose onclose) = 0;
    virtual void ShowRewardVideo(Onclose onclose) = 0;
    virtual bool RewardVideoReady() = 0;
    virtual bool BannerHeigthReady() = 0;
};

}  // namespace zorvic
