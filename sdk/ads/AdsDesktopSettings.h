#pragma once
#include <string>

namespace sdk {

// The words on the house ads, in the player's language; the game passes
// them in (these are the English ones). "{0}" in rewardIn is the seconds left.
struct AdTexts {
    std::string tag = "AD";
    std::string banner = "Win coins in the <color=#5b45db>tournaments</color>!";
    std::string brand = "ZORVIC";
    std::string tagline = "Rebuild themed word lists";
    std::string title = "Come back every day";
    std::string message = "A gift waits for you daily, with bonus coins every two hours.";
    std::string caption = "A Zorvic promotion";
    std::string sponsorTag = "SPONSOR";
    std::string sponsorTitle = "Sponsored break";
    std::string sponsorMessage = "Relax for a moment, your reward is on its way!";
    std::string rewardIn = "Reward in {0} s";
    std::string rewardEarned = "Reward earned!";
};

// What the desktop house ads offer; switches let a run test the game
// without videos or interstitials.
struct AdsDesktopSettings {
    bool videosAvailable = true;
    bool interstitialsAvailable = true;
    double rewardedSeconds = 5;
    double bannerHeight = 150;  // layout units
    AdTexts texts;
};

}  // namespace sdk
