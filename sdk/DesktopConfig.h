#pragma once
#include <string>

#include "sdk/ads/AdsDesktopSettings.h"

namespace sdk {

// What the desktop stand-ins need from the game's settings.
struct DesktopConfig {
    // Level-content host base URL; the remote configuration lives below it.
    std::string contentBaseUrl;
    AdsDesktopSettings ads;
};

}  // namespace sdk
