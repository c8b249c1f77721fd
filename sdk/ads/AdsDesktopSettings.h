#pragma once

namespace sdk {

// What the desktop house ads offer; switches let a run test the game
// without videos or interstitials.
struct AdsDesktopSettings {
    bool videosAvailable = true;
    bool interstitialsAvailable = true;
    double rewardedSeconds = 5;
    double bannerHeight = 150;  // layout units
};

}  // namespace sdk
