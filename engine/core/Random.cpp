/*
 * Draws integers and reals from one lazily created generator, so a fixed seed and the same order
 * of calls repeat the same results.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {

std::mt19937_64& Random::Generator() {
    static std::mt19937_64 gen(static_cast<uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return gen;
}

void Random::SetSeed(uint64_t seed) { Generator().seed(seed); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, hence max - 1: Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(Generator());
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // Closed interval: draw on [0, 1] then scale.
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    // A float holds 2^24 exactly, so the top draw gives t = 1. A draw of 4194304 gives 0.25, which
    // Range(2, 6) turns into 3.
    float t = static_cast<float>(d(Generator())) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace engine
