#pragma once
#include <functional>

#include "engine/core/Routine.h"

namespace zorvic {

// The timing every timed interpolation shares: each frame f = elapsed / time
// is applied, and the run ends on the frame after the one whose f reached
// kEndFraction. f is not clamped: callers clamp where they need to.
class Interpolation {
public:
    // Applies the value for fraction f; false when the animated thing is
    // gone, which ends the run at once.
    using Apply = std::function<bool(float f)>;

    static constexpr float kEndFraction = 0.99f;

    // applyAtStart: apply f = 0 right away; otherwise the first value is
    // applied on the next frame.
    static engine::Routine Run(float time, Apply apply, bool applyAtStart = true);

    // The fraction of `time` elapsed since `start`; a non-positive time
    // counts as already over rather than dividing by zero.
    static float Fraction(double start, float time);
};

}  // namespace zorvic
