#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "sdk/ads/AdsDesktopSettings.h"

namespace sdk {

// The desktop interstitial: a full-screen house promo whose close button
// appears after a second, as real interstitials make the player wait a bit.
class HouseInterstitial : public engine::Component {
public:
    static constexpr double kCloseDelaySeconds = 1.0;

    std::function<void()> onClosed;

    void Build(const AdTexts& texts);
    void Update() override;
    void Close();

private:
    double elapsed_ = 0;
    bool closed_ = false;
    engine::Handle<engine::GameObject> closeButton_;
};

}  // namespace sdk
