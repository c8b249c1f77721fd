#pragma once
#include "engine/core/GameObject.h"
#include "sdk/ads/AdsDesktopSettings.h"

namespace sdk {

// The desktop banner: a house-promo strip along the bottom of the screen.
class HouseBanner {
public:
    static engine::GameObject* Build(engine::GameObject* parent, float height, const AdTexts& texts);
};

}  // namespace sdk
