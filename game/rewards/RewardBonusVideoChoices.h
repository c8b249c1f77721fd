#pragma once
#include <vector>

#include "game/rewards/RandomChoiceData.h"

namespace zorvic {

// The bundles a bonus video can give, drawn with equal chances; listing a
// bundle twice doubles its weight.
struct RewardBonusVideoChoices {
    std::vector<zorvic::RandomChoiceData> _RandomChoiceDatas;

    const std::vector<zorvic::RandomChoiceData>& RandomChoiceDatas() const { return _RandomChoiceDatas; }
    // A new draw on every call. An empty list gives an empty bundle (and
    // says so in the log) rather than failing.
    zorvic::RandomChoiceData RandomChoiceData() const;
};

}  // namespace zorvic
