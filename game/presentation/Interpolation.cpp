/*
 * Drives a callback with the elapsed fraction of a duration, taken from the clock and not from a
 * count of frames.
 */
#include "game/presentation/Interpolation.h"

#include "engine/core/Time.h"

namespace zorvic {

float Interpolation::Fraction(double start, float time) {
    if (time <= 0.0f) return 1.0f;
    return static_cast<float>((engine::Time::Now() - start) / time);
}

engine::Routine Interpolation::Run(float time, Apply apply, bool applyAtStart) {
    const double start = engine::Time::Now();
    if (!applyAtStart) co_await engine::NextFrame{};
    float f = 0.0f;
    // A time of 0 yields f = 1 on the first pass, so apply runs once.
    while (f < kEndFraction) {
        f = Fraction(start, time);
        if (!apply(f)) co_return;
        co_await engine::NextFrame{};
    }
}

}  // namespace zorvic
