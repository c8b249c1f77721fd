#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one shared uniform generator of the game. Seeded from the clock at
// start-up unless --seed (or a test) fixes it, so runs can be replayed.
class Random {
public:
    // Integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // Real in [min, max].
    static float Range(float min, float max);
    // Real in [0, 1].
    static float Value();
    static void SetSeed(uint64_t seed);
    static std::mt19937_64& Generator();
};

}  // namespace engine
