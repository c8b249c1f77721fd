/*
 * Steps the presentation routines frame by frame with chosen time steps and checks the values they
 * leave on a target. StartRoutine runs a routine up to its first wait, so start values are visible
 * at once; later frames add their time step to the elapsed fraction. Most cases turn on how a
 * routine ends: some snap to the exact end value, others keep the last computed one. The time
 * steps are picked to land on the full duration, just short of it or past it.
 */
#include <functional>
#include <string>
#include <vector>

#include "PresentationScene.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/presentation/AnimationsManager.h"
#include "game/presentation/LerpColor.h"
#include "game/presentation/Rotation.h"

namespace zorvic {
namespace {

using engine::CanvasGroup;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RoutineHandle;
using engine::Vec3;

class AnimationsTest : public testing::PresentationScene {
protected:
    GameObject* target = scene.CreateObject("target");
    // Runs the routines from an object of its own. Destroying target then leaves the host alive,
    // so a routine has to notice by itself that its target is gone.
    engine::Component* host = scene.CreateObject("host")->AddComponent<engine::Component>();
    CanvasGroup* group = target->AddComponent<CanvasGroup>();
    Image* image = target->AddComponent<Image>();
};

// The end test looks at the fraction of the previous frame: a frame at
// 0.99 or more ends the routine on the next one, where it snaps; a frame
// just short of it means one more, extrapolated, frame.
struct EndCase {
    float dt;
    // Counted from the call after StartRoutine, and one more than the frame whose fraction reached
    // 0.99.
    int doneAtFrame;
    // Can be negative: the fraction is not clamped before the snap.
    float alphaBeforeSnap;
};

class EndTest : public AnimationsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndTest, EndsTheFrameAfterTheFractionReaches99Percent) {
    const EndCase c = GetParam();
    RoutineHandle run = host->StartRoutine(AnimationsManager::FadeOutRoutine(1.0f, group, 0.0f));
    // Stops one frame early to catch the value the snap is about to replace.
    Frames(c.doneAtFrame - 1, c.dt);
    EXPECT_FALSE(run.IsDone());
    EXPECT_NEAR(group->alpha, c.alphaBeforeSnap, 1e-4);
    Frames(1, c.dt);
    EXPECT_TRUE(run.IsDone());
    EXPECT_EQ(group->alpha, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Frames, EndTest,
                         ::testing::Values(EndCase{0.25f, 5, 0.0f},        // lands on 1.0
                                           EndCase{0.199f, 6, 0.005f},     // 0.995 is enough
                                           EndCase{0.1975f, 7, -0.185f}),  // 0.9875 is not: overshoots
                         [](const auto& info) { return "dt" + std::to_string(static_cast<int>(info.param.dt * 1e4)); });

TEST_F(AnimationsTest, EachRoutineSnapsToItsExactEndValue) {
    // Holds a factory and not a finished routine, so that setup inside it, such as resetting the
    // image colour, happens when its case is due.
    struct SnapCase {
        std::string name;
        std::function<engine::Routine()> make;
        std::function<void()> check;
    };
    const Color red{1, 0, 0, 1};
    const Color teal{0, 0.5f, 0.5f, 0.75f};
    const std::vector<SnapCase> cases{
        {"scale", [&] { return AnimationsManager::ScaleRoutine(0.4f, target, {0, 0, 1}, {0.65f, 0.65f, 1}); },
         [&] { EXPECT_EQ(target->Transform().LocalScale(), Vec3(0.65f, 0.65f, 1)); }},
        {"group", [&] { return AnimationsManager::AlphaLerpeGroupRoutine(0.3f, group, 0.2f, 0.9f); },
         [&] { EXPECT_EQ(group->alpha, 0.9f); }},
        {"graphic alpha",
         [&] {
             // The fade changes alpha alone, so the red set here must still be there at the end.
             image->color = red;
             return AnimationsManager::AlphaLerpeGraphicsRoutine(0.3f, image, 1.0f, 0.3f);
         },
         [&] { EXPECT_EQ(image->color, Color(1, 0, 0, 0.3f)); }},
        {"colour", [&] { return AnimationsManager::ColorLerpeGraphicsRoutine(0.35f, image, red, teal); },
         [&] { EXPECT_EQ(image->color, teal); }},
    };
    for (const SnapCase& c : cases) {
        SCOPED_TRACE(c.name);
        RoutineHandle run = host->StartRoutine(c.make());
        ASSERT_GT(FramesUntil([&] { return run.IsDone(); }, 60), 0);
        // The checks compare exactly. A value merely interpolated close to the end would fail
        // them.
        c.check();
    }
}

TEST_F(AnimationsTest, FadeOutAlwaysStartsFromFullOpacity) {
    group->alpha = 0.5f;
    host->StartRoutine(AnimationsManager::FadeOutRoutine(0.5f, group, 0.0f));
    // The 0.5 set before is overwritten during StartRoutine, before a frame has passed.
    EXPECT_EQ(group->alpha, 1.0f);
}

TEST_F(AnimationsTest, RoutinesStopQuietlyWhenTheirTargetGoesAway) {
    RoutineHandle fade = host->StartRoutine(AnimationsManager::AlphaLerpeGroupRoutine(0.5f, group, 1, 0));
    RoutineHandle scale = host->StartRoutine(AnimationsManager::ScaleRoutine(0.5f, target, {1, 1, 1}, {2, 2, 1}));
    // Lets both routines get under way first, so that they lose the target in the middle of their
    // run.
    Frames(3);
    target->Destroy();
    Frames(2);
    EXPECT_TRUE(fade.IsDone());
    EXPECT_TRUE(scale.IsDone());
}

struct MoveCase {
    bool isLocal;
    float dt;
    // True when the steps add up to the full duration and the goal is hit exactly.
    bool exact;
};

class GoToDestinationTest : public AnimationsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(GoToDestinationTest, ReachesTheTargetOrStopsWithinOnePercent) {
    const MoveCase c = GetParam();
    GameObject* parent = scene.CreateObject("parent");
    // The offset makes local and world positions differ, so a routine working in the wrong space
    // would miss its goal.
    parent->Transform().SetLocalPosition({300, 200, 0});
    GameObject* mover = scene.CreateObject("mover", parent);
    auto where = [&] { return c.isLocal ? mover->Transform().LocalPosition() : mover->Transform().Position(); };
    const Vec3 start = where();
    const Vec3 goal = start + Vec3(400, -200, 0);

    RoutineHandle run = host->StartRoutine(AnimationsManager::GoToDestination(mover, 1.0f, goal, c.isLocal));
    EXPECT_EQ(where(), start);  // the first frame only notes where it starts
    ASSERT_GT(FramesUntil([&] { return run.IsDone(); }, 20, c.dt), 0);

    if (c.exact) {
        EXPECT_EQ(where(), goal);
    } else {
        EXPECT_NE(where(), goal);
        // Unlike the fades, this routine does not snap. With steps of 0.199 it stops at 0.995 of a
        // path about 447 long, so roughly 2.2 is left, under the limit of about 4.5.
        EXPECT_LT(engine::Distance(where(), goal), 0.01f * engine::Distance(start, goal));
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, GoToDestinationTest,
                         ::testing::Values(MoveCase{true, 0.25f, true}, MoveCase{false, 0.25f, true},
                                           MoveCase{true, 0.199f, false}, MoveCase{false, 0.199f, false}),
                         [](const auto& info) {
                             return std::string(info.param.isLocal ? "local" : "world") +
                                    (info.param.exact ? "_onTheFullDuration" : "_shortOfIt");
                         });

TEST_F(AnimationsTest, GoToDestinationFollowsTheCurve) {
    const Vec3 goal{100, 0, 0};
    host->StartRoutine(AnimationsManager::GoToDestination(target, 1.0f, goal, true, [](float f) { return f * f; }));
    Frames(2, 0.25f);
    // Two steps give a fraction of 0.5, which the curve squares to 0.25, a quarter of the way to
    // 100.
    EXPECT_NEAR(target->Transform().LocalPosition().x, 25.0f, 1e-3);
}

TEST_F(AnimationsTest, HeartbeatGrowsThenShrinksBackPerBeat) {
    // Starts with a z other than 1, because the beat is expected to set z to 1 and not to scale
    // it.
    target->Transform().SetLocalScale({1, 1, 0.5f});
    RoutineHandle run = host->StartRoutine(AnimationsManager::HeartBit2DRoutine(target, 0.2f, 0.2f, 1));
    struct Sample {
        int frame;
        float xy;
    };
    // dt 0.05: four frames grow to 1.2, the next phase starts from there.
    const std::vector<Sample> samples{{2, 1.1f}, {4, 1.2f}, {5, 1.2f}, {7, 1.1f}, {9, 1.0f}};
    int frame = 0;
    for (const Sample& s : samples) {
        // Sample frames are absolute, so the loop advances by the difference from the last one.
        Frames(s.frame - frame, 0.05f);
        frame = s.frame;
        SCOPED_TRACE(frame);
        // Frame 5 still shows 1.2: it ends the growing phase and begins the shrinking one at its
        // start value. Four more frames lead back to 1.0, and the tenth finishes the routine.
        EXPECT_NEAR(target->Transform().LocalScale().x, s.xy, 1e-4);
        EXPECT_NEAR(target->Transform().LocalScale().y, s.xy, 1e-4);
        EXPECT_FALSE(run.IsDone());
    }
    EXPECT_EQ(target->Transform().LocalScale().z, 1.0f);
    Frames(1, 0.05f);
    EXPECT_TRUE(run.IsDone());
}

TEST_F(AnimationsTest, LerpColorRecoloursItsOwnGraphicWithoutSnapping) {
    GameObject* swatch = scene.CreateObject("swatch");
    Image* fill = swatch->AddComponent<Image>();
    auto* lerp = swatch->AddComponent<LerpColor>();
    RoutineHandle run = lerp->StartRoutine(lerp->ColorLerp(1.0f, Color(0, 0, 0, 1), Color(1, 1, 1, 1)));
    EXPECT_EQ(fill->color, Color(0, 0, 0, 1));
    ASSERT_GT(FramesUntil([&] { return run.IsDone(); }, 10, 0.199f), 0);
    EXPECT_NEAR(fill->color.r, 0.995f, 1e-4);  // the last computed fraction stays
}

TEST_F(AnimationsTest, RotationSpinsAboutItsAxesUntilStopped) {
    struct SpinCase {
        bool reverse;
        float expectedZ;
    };
    for (const SpinCase c : {SpinCase{false, 90.0f}, SpinCase{true, 270.0f}}) {
        // A new wheel per case, so the second spin does not start from the angle the first one
        // left.
        GameObject* wheel = scene.CreateObject("wheel");
        auto* spin = wheel->AddComponent<Rotation>();
        spin->Reverse = c.reverse;
        spin->Activate(90.0f);
        Frames(4, 0.25f);
        spin->UnActivate();
        // These frames must add nothing. Four steps of 0.25 s at 90 degrees per second make 90,
        // and the reverse spin's -90 reads as 270.
        Frames(4, 0.25f);
        EXPECT_NEAR(wheel->Transform().LocalEulerAngles().z, c.expectedZ, 1e-3);
    }
}

}  // namespace
}  // namespace zorvic
