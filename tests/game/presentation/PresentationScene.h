#pragma once
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace zorvic::testing {

// A fresh scene on a reset clock, driven frame by frame.
class PresentationScene : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    PresentationScene() {
        engine::Time::Reset();
        engine::Random::SetSeed(1234);
    }

    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) scene.Frame(dt);
    }
    // Frames until pred holds; the number run, or -1 when it never did.
    template <class Pred>
    int FramesUntil(Pred pred, int maxFrames, float dt = kDt) {
        for (int i = 1; i <= maxFrames; ++i) {
            scene.Frame(dt);
            if (pred()) return i;
        }
        return -1;
    }

    engine::Scene scene;
};

}  // namespace zorvic::testing
