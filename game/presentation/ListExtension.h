#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace zorvic {

// Random order for anything the game deals out.
class ListExtension {
public:
    // A new list with the same elements in random order: each element gets a
    // random non-negative key and the list is stably sorted by key.
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& list) {
        std::uniform_int_distribution<int32_t> draw(0, std::numeric_limits<int32_t>::max());
        std::vector<std::pair<int32_t, size_t>> keys;
        keys.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) keys.emplace_back(draw(engine::Random::Generator()), i);
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> shuffled;
        shuffled.reserve(list.size());
        for (const auto& key : keys) shuffled.push_back(list[key.second]);
        return shuffled;
    }
};

}  // namespace zorvic
