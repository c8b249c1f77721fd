#pragma once
#include <optional>
#include <string>

namespace sdk {

struct AdError {
    int code = 0;
    std::string description;
};

// The placement a rewarded video was shown for, with what it grants.
struct AdPlacement {
    std::string name;
    std::string rewardName;
    int rewardAmount = 0;
};

// Revenue data of one shown ad; a field the network did not report is none.
struct ImpressionData {
    std::optional<std::string> adUnit;        // "rewarded_video", "interstitial", "banner"
    std::optional<std::string> adNetwork;     // the network that filled the ad
    std::optional<std::string> instanceName;  // the network's ad instance
    std::optional<std::string> placement;
    std::optional<std::string> country;       // two-letter code
    std::optional<std::string> precision;     // how the revenue was measured
    std::optional<double> revenue;            // USD
};

}  // namespace sdk
