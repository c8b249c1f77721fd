/*
 * Drives a single tile, made by the game's own view builder, through what it does by itself:
 * measuring its text, moving, popping, fading, swinging and answering taps. Its routines advance
 * as frames run, so a test starts an action, steps some frames and then reads the position, scale
 * or opacity. Changing the text makes the measured size stale until the layout has run again.
 */
#include "game/gameplay/Tuile.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/LayoutSystem.h"
#include "game/GameTestScene.h"
#include "game/scene/GameplayViewBuilder.h"

namespace zorvic::test {
namespace {

class TuileTest : public ::testing::Test {
protected:
    TuileTest() {
        engine::LayoutSystem::Install(*env.scene);
        grid = env.scene->CreateObject("Grid");
        grid->Transform().SetSize(1000, 800);
        tile = GameplayViewBuilder::MakeTuile(grid)->GetComponent<Tuile>();
        tile->UpdateInfos("CHAT");
    }

    void Frames(int n = 1) { env.Frames(n); }

    GameTestScene env;
    engine::GameObject* grid = nullptr;
    Tuile* tile = nullptr;
};

TEST_F(TuileTest, SizeFollowsTheTextOnceLaidOut) {
    EXPECT_FALSE(tile->IsUpdate);
    ASSERT_TRUE(env.FramesUntil([&] { return tile->IsUpdate; }, 10));
    const float four = tile->Width();
    tile->UpdateInfos("ABCDEFGH");
    EXPECT_FALSE(tile->IsUpdate);
    ASSERT_TRUE(env.FramesUntil([&] { return tile->IsUpdate; }, 10));
    // Letters differ in width, so twice as many need not double it; 1.5 times is enough.
    EXPECT_GT(tile->Width(), four * 1.5f);
    // The shadow hangs below the face and counts in the height.
    EXPECT_GT(tile->Heigth(), tile->Rect().Size().y);
}

TEST_F(TuileTest, LocalMoveEndsOnTheFrameThatCoversNinetyNinePercent) {
    tile->Rect().SetLocalPosition({0, 0, 0});
    const engine::Vec3 target{300, -150, 0};
    tile->StartRoutine(tile->GoToDestinationInContainerWithScaleAndRotation(0.5f, target, {0.5f, 0.5f, 1}));
    EXPECT_TRUE(tile->IsMoving());
    const double start = engine::Time::Now();
    double lastMoveAt = 0;
    engine::Vec3 last = tile->Rect().LocalPosition();
    for (int i = 0; i < 60 && tile->IsMoving(); ++i) {
        Frames();
        // Keeps the time of the last frame that changed the position, which is when the routine
        // made its final step.
        if (tile->Rect().LocalPosition() != last) lastMoveAt = engine::Time::Now() - start;
        last = tile->Rect().LocalPosition();
    }
    EXPECT_FALSE(tile->IsMoving());
    // 99 % of 0.5 s is 0.495 s: the last step falls on the first frame at or after that, with 1e-6
    // left for rounding.
    EXPECT_GE(lastMoveAt, 0.495 - 1e-6);
    EXPECT_LT(lastMoveAt, 0.495 + 1.0 / 60);
    // The tile stays at the share of the path reached on that frame and does not snap to the
    // target. A last step at 0.5 s gives a share of 1 and x = 300; one at 0.496 s gives 0.992 and
    // x = 297.6.
    const float share = std::min(1.0f, static_cast<float>(lastMoveAt / 0.5));
    EXPECT_NEAR(tile->Rect().LocalPosition().x, 300 * share, 1e-2);
    EXPECT_NEAR(tile->Rect().LocalScale().x, 1 - 0.5f * share, 1e-4);
}

TEST_F(TuileTest, ApplyGridInfosAtOncePlacesAndReparentsWithoutMoving) {
    engine::GameObject* other = env.scene->CreateObject("Other");
    // Under an offset parent the same point has other local coordinates, so copying the grid
    // values unchanged would fail below.
    other->Transform().anchoredPosition = {200, 100};
    tile->UpdateGridInfos({120, -40, 0}, {0, 0, 7}, {0.8f, 0.8f, 1}, other);
    EXPECT_EQ(tile->gameObject()->Parent(), grid);
    // Until here the new parent was only stored. A duration of 0 applies everything within this
    // call, without a frame.
    tile->ApplyGridInfos(0);
    EXPECT_EQ(tile->gameObject()->Parent(), other);
    EXPECT_FALSE(tile->IsMoving());
    EXPECT_EQ(tile->Rect().LocalScale(), (engine::Vec3{0.8f, 0.8f, 1}));
    EXPECT_NEAR(tile->Rect().LocalEulerAngles().z, 7, 1e-3);
    // Same place on screen as the grid coordinates in the old parent.
    const engine::Vec3 world = grid->Transform().TransformPoint({120, -40, 0});
    EXPECT_NEAR(tile->Rect().Position().x, world.x, 1e-2);
    EXPECT_NEAR(tile->Rect().Position().y, world.y, 1e-2);
}

TEST_F(TuileTest, PopFlagsOfRepeatedActivates) {
    tile->gameObject()->SetActive(false);
    tile->Activate(0.1f, 0.1f);
    EXPECT_TRUE(tile->gameObject()->activeSelf());
    EXPECT_EQ(tile->OpacityGroup()->alpha, 1);
    EXPECT_TRUE(tile->IsPopping());
    Frames(30);
    // A second call while popping only lowers the flag; the pop carries on.
    tile->Activate(0.1f, 0.1f);
    // A lowered flag does not mean a tile at rest: its scale is still changing.
    EXPECT_FALSE(tile->IsPopping());
    Frames(10);
    const float enlarged = tile->Rect().LocalScale().x;
    EXPECT_GT(enlarged, 1.0f);
    // A third starts a new pop from the enlarged scale, growing on from there.
    tile->Activate(0.1f, 0.1f);
    EXPECT_TRUE(tile->IsPopping());
    Frames(30);
    EXPECT_GT(tile->Rect().LocalScale().x, enlarged);
}

TEST_F(TuileTest, PopGrowsThenReturnsExactlyToItsScale) {
    tile->Activate(0.1f, 0.1f);
    float largest = 0;
    ASSERT_TRUE(env.FramesUntil(
        [&] {
            // The peak has passed by the time the wait ends, so the scale is sampled whenever the
            // condition is tested.
            largest = std::max(largest, tile->Rect().LocalScale().x);
            return !tile->IsPopping();
        },
        400));
    EXPECT_NEAR(largest, 1.1f, 0.011f);
    // Compared exactly, because a small remainder would add up over repeated pops.
    EXPECT_EQ(tile->Rect().LocalScale(), (engine::Vec3{1, 1, 1}));
}

TEST_F(TuileTest, FadeEndsNearlyTransparentAndStaysShown) {
    tile->FadeOut(0.1f);
    Frames(12);
    // The fade may stop just short of 0, hence the 0.01, and it does not deactivate the object.
    EXPECT_LE(tile->OpacityGroup()->alpha, 0.01f);
    EXPECT_TRUE(tile->gameObject()->activeInHierarchy());
}

TEST_F(TuileTest, TapRunsTheActionOnlyWhenThereIsOne) {
    engine::Input input;
    const auto tap = [&] {
        input.Tap(tile->gameObject());
        // The frames are stepped by hand so that Dispatch runs between BeginFrame and UpdateFrame.
        for (int i = 0; i < 2; ++i) {
            env.scene->BeginFrame(1.0f / 60);
            input.Dispatch(*env.scene);
            env.scene->UpdateFrame();
        }
    };
    Frames(2);
    tap();
    int taps = 0;
    tile->ActionOnClick += [&] { ++taps; };
    tap();
    EXPECT_EQ(taps, 1);
    // Clean drops the click action, so a tile reused for another word does not run the previous
    // one.
    tile->Clean();
    tap();
    EXPECT_EQ(taps, 1);
}

TEST_F(TuileTest, SwingEndsUprightAndReportsItsEnd) {
    // Starts tilted by 6 degrees: the swing must end at 0, not back at the angle it began with.
    tile->Rect().SetLocalEulerAngles({0, 0, 6});
    auto routine = tile->StartRoutine(tile->VibrateRoutine(3, 0.05f, 4));
    EXPECT_TRUE(tile->IsVibrating());
    ASSERT_TRUE(env.FramesUntil([&] { return routine.IsDone(); }, 120));
    EXPECT_FALSE(tile->IsVibrating());
    EXPECT_NEAR(tile->Rect().LocalRotationZ(), 0, 1e-3);
}

}  // namespace
}  // namespace zorvic::test
