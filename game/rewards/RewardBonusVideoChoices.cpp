/*
 * Draws one bundle from the list with equal chances and returns a copy, so the caller may change
 * it without touching the list.
 */
#include "game/rewards/RewardBonusVideoChoices.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace zorvic {

zorvic::RandomChoiceData RewardBonusVideoChoices::RandomChoiceData() const {
    if (_RandomChoiceDatas.empty()) {
        engine::Log::Error("RewardBonusVideoChoices has no bundle: the bonus gives nothing");
        return {};
    }
    const int count = static_cast<int>(_RandomChoiceDatas.size());
    return _RandomChoiceDatas[static_cast<size_t>(engine::Random::Range(0, count))];
}

}  // namespace zorvic
