#pragma once
#include <cstdint>

namespace engine {

// The game clock: seconds since the scene started, the same value
// throughout a frame. Advanced only by the frame loop.
class Time {
public:
    static double Now() { return time_; }
    static float time() { return static_cast<float>(time_); }
    static float deltaTime() { return delta_; }
    static float unscaledDeltaTime() { return unscaledDelta_; }
    static double UnscaledNow() { return unscaledTime_; }
    static uint64_t frameCount() { return frame_; }
    static float timeScale() { return scale_; }
    static void SetTimeScale(float s) { scale_ = s; }

    // Called once per frame by the scene with the real frame duration.
    static void Advance(float unscaledDt) {
        unscaledDelta_ = unscaledDt;
        delta_ = unscaledDt * scale_;
        time_ += delta_;
        unscaledTime_ += unscaledDt;
        ++frame_;
    }
    static void Reset() {
        time_ = 0;
        unscaledTime_ = 0;
        delta_ = 0;
        unscaledDelta_ = 0;
        frame_ = 0;
        scale_ = 1;
    }

private:
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline float delta_ = 0;
    static inline float unscaledDelta_ = 0;
    static inline uint64_t frame_ = 0;
    static inline float scale_ = 1;
};

}  // namespace engine
