#pragma once
#include <vector>

#include "engine/core/Random.h"

namespace zorvic {

// The amounts a gift box may hold. Every read of an amount is a new draw
// of one element of its list.
struct DailyRewardSettings {
    std::vector<int> _PieceRandom{20, 50, 75, 100};
    std::vector<int> _IndiceRandom{1, 2, 3};
    std::vector<int> _TrashRandom{1, 2, 3};
    std::vector<int> _LifeRandom{1, 2, 3};

    int PieceRandom() const { return Draw(_PieceRandom); }
    int IndiceRandom() const { return Draw(_IndiceRandom); }
    int TrashRandom() const { return Draw(_TrashRandom); }
    int LifeRandom() const { return Draw(_LifeRandom); }

    // An empty list (a broken asset) draws 0 rather than reading past it.
    static int Draw(const std::vector<int>& values) {
        if (values.empty()) return 0;
        return values[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(values.size())))];
    }
};

}  // namespace zorvic
