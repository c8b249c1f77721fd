#pragma once
#include <string>

#include "sdk/ads/AdsDesktopSettings.h"
#include "sdk/purchases/PurchaseSheet.h"

namespace sdk {

// What the desktop stand-ins need from the game's settings.
struct DesktopConfig {
    // Level-content host base URL; the remote configuration lives below it.
    std::string contentBaseUrl;
    AdsDesktopSettings ads;
    // What the test store's confirm sheet says, in the player's language.
    PurchaseSheet::Texts purchaseSheet;
};

}  // namespace sdk
