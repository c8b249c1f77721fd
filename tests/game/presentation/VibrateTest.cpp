/*
 * Runs the shake animation in fixed 0.01 s steps and records which sides it reaches. Activate
 * takes a count, a swing time and an angle; the component switches itself off when it is done, and
 * the tests use that as the end signal. With 0.1 s swings, one swing is about ten frames.
 */
#include <cmath>
#include <string>
#include <vector>

#include "PresentationScene.h"
#include "engine/core/GameObject.h"
#include "game/presentation/Vibrate.h"

namespace zorvic {
namespace {

struct ShakeCase {
    int count;
    std::vector<float> peaks;  // the sides reached, in order
    float finalAngle;
    // Moves made in all, including the return to rest: count 3 gives three swings plus the return,
    // so 4, while count 0 makes one swing and stays there.
    int swings;
};

class VibrateTest : public testing::PresentationScene, public ::testing::WithParamInterface<ShakeCase> {
protected:
    float SignedAngle() const {
        // Angles may come back as 0 to 360, so 348 is read as -12. Rounding to hundredths makes
        // the exact comparisons with the peak possible.
        const float z = box->Transform().LocalEulerAngles().z;
        return std::round((z > 180 ? z - 360 : z) * 100) / 100;
    }

    engine::GameObject* box = scene.CreateObject("gift box");
    Vibrate* shake = box->AddComponent<Vibrate>();
};

TEST_P(VibrateTest, SwingsToAlternateSidesThenSwitchesItselfOff) {
    const ShakeCase c = GetParam();
    constexpr float kSwing = 0.1f;
    constexpr float kAngle = 12.0f;
    shake->SetEnabled(false);
    box->Transform().SetLocalEulerAngles({0, 0, 0});
    shake->Activate(c.count, kSwing, kAngle);

    std::vector<float> peaks;
    int frames = 0;
    // The cap turns a shake that never ends into a failed check instead of an endless loop.
    while (shake->enabled() && frames < 200) {
        scene.Frame(0.01f);
        ++frames;
        const float a = SignedAngle();
        // A side is recorded once even if the box stays there for several frames.
        if (std::abs(a) == kAngle && (peaks.empty() || peaks.back() != a)) peaks.push_back(a);
    }
    EXPECT_FALSE(shake->enabled());
    EXPECT_EQ(peaks, c.peaks);
    EXPECT_EQ(SignedAngle(), c.finalAngle);
    // Each swing takes its 10 frames, plus a frame or two to start and stop.
    EXPECT_GE(frames, 10 * c.swings);
    EXPECT_LE(frames, 13 * c.swings + 1);
}

INSTANTIATE_TEST_SUITE_P(Counts, VibrateTest,
                         ::testing::Values(ShakeCase{0, {12}, 12, 1},             // once, no return to rest
                                           ShakeCase{1, {12}, 0, 2},              // out and back
                                           ShakeCase{3, {12, -12, 12}, 0, 4}),  // +a, -a, +a, rest
                         [](const auto& info) { return "count" + std::to_string(info.param.count); });

TEST_F(VibrateTest, ASecondShakeAfterAnInterruptedOneStillRuns) {
    shake->Activate(3, 0.1f, 10.0f);
    // Three frames into a ten-frame swing. Whatever the interrupted run leaves behind must not
    // block the next Activate.
    Frames(3, 0.01f);
    box->SetActive(false);  // e.g. the object was put away mid-swing
    box->SetActive(true);
    shake->SetEnabled(false);
    box->Transform().SetLocalEulerAngles({0, 0, 0});
    shake->Activate(0, 0.1f, 10.0f);
    Frames(15, 0.01f);
    EXPECT_FALSE(shake->enabled());
    EXPECT_NEAR(SignedAngle(), 10.0f, 0.01f);
}

}  // namespace
}  // namespace zorvic
