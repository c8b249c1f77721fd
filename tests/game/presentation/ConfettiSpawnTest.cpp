/*
 * Runs confetti showers frame by frame and checks their number, timing, colours and spread.
 * ConfettiShower spawns pieces into the container over a short window; they fly, fade and are
 * removed, and the shower ends once all of them are counted as done. The running state, the
 * counter and the time of the last shower are static, so they are shared beyond a single spawner.
 * The tests therefore look at the container for living pieces and at the statics for progress.
 */
#include <set>
#include <tuple>
#include <vector>

#include "PresentationScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "game/presentation/AnimationsManager.h"
#include "game/presentation/ConfettiIndividual.h"
#include "game/presentation/ConfettiSpawn.h"

namespace zorvic {
namespace {

using engine::Color;
using engine::GameObject;

class ConfettiTest : public testing::PresentationScene {
protected:
    ConfettiTest() {
        // The spawner gets its container and style between BeginBuild and EndBuild, so both are in
        // place before the scene is finished.
        scene.BeginBuild();
        GameObject* services = scene.CreateObject("services");
        spawn = services->AddComponent<ConfettiSpawn>();
        animations = services->AddComponent<AnimationsManager>();
        container = scene.CreateObject("confetti");
        // Moves the origin off zero, so that distances have to be measured from the container.
        container->Transform().SetLocalPosition({0, 400, 0});
        // style is declared further down but already filled: member initialisers run before the
        // constructor body.
        spawn->Author(container, style);
        scene.EndBuild();
    }

    // Collects the pieces alive right now; faded ones have left the container and are not counted.
    std::vector<ConfettiIndividual*> Pieces() const {
        std::vector<ConfettiIndividual*> out;
        container->GetComponentsInChildren(out);
        return out;
    }

    ConfettiStyle style = [] {
        ConfettiStyle s;
        s.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}};
        return s;
    }();
    ConfettiSpawn* spawn = nullptr;
    AnimationsManager* animations = nullptr;
    GameObject* container = nullptr;
};

TEST_F(ConfettiTest, TheManagerFindsTheSpawnerBesideIt) { EXPECT_EQ(animations->ConfettiSpawn(), spawn); }

TEST_F(ConfettiTest, AShowerThrowsAHundredPiecesWithinItsSpawnWindow) {
    spawn->ConfettiShower();
    EXPECT_TRUE(ConfettiSpawn::IsShowering());
    EXPECT_GT(ConfettiSpawn::LastShower, std::chrono::system_clock::time_point::min());
    Frames(2);
    EXPECT_LT(Pieces().size(), 100u);  // spread over 0.7 s, not all at once
    Frames(45);                        // a little past 0.7 s, long before any has faded
    EXPECT_EQ(Pieces().size(), 100u);
    // Nothing has faded yet, so the 100 pieces found are the whole shower and not what is left of
    // a larger one.
    EXPECT_EQ(ConfettiSpawn::_countConfettiDone, 0);
    EXPECT_TRUE(ConfettiSpawn::IsShowering());
}

TEST_F(ConfettiTest, TheShowerEndsWhenTheLastPieceHasFaded) {
    spawn->ConfettiShower();
    const int frames = FramesUntil([] { return !ConfettiSpawn::IsShowering(); }, 400);
    ASSERT_GT(frames, 0);
    // At most 0.7 s of spawning and a 2 s fade, plus the frames that end each.
    EXPECT_GT(frames * kDt, 2.0f);
    // 0.7 s and 2 s make 2.7 s, which leaves 0.1 s for the closing frames. The lower bound holds
    // because the last piece needs its full fade.
    EXPECT_LT(frames * kDt, 2.8f);
    EXPECT_EQ(ConfettiSpawn::_countConfettiDone, 100);
    // The counter alone would not show that the pieces were also removed from the container.
    EXPECT_EQ(container->ChildCount(), 0u);
}

TEST_F(ConfettiTest, PiecesTakeEveryColourOfThePalette) {
    spawn->ConfettiShower();
    // Waits until spawning is over. With 100 pieces and five colours, an even random choice
    // practically never misses one.
    Frames(45);
    std::set<std::tuple<float, float, float>> seen;
    for (ConfettiIndividual* piece : Pieces()) {
        const Color c = piece->gameObject()->GetComponent<engine::Image>()->color;
        seen.emplace(c.r, c.g, c.b);
    }
    EXPECT_EQ(seen.size(), style.colors.size());
}

TEST_F(ConfettiTest, PiecesFlyOutFromTheOriginAndSpin) {
    spawn->ConfettiShower();
    Frames(45);
    const engine::Vec3 origin = container->Transform().Position();
    float farthest = 0;
    std::set<int> angles;
    for (ConfettiIndividual* piece : Pieces()) {
        farthest = std::max(farthest, engine::Distance(piece->transform().Position(), origin));
        // Sorts the angles into steps of 30 degrees, so 95 falls into 3. A full turn has 12 such
        // steps, and more than half must occur.
        angles.insert(static_cast<int>(piece->transform().LocalEulerAngles().z / 30));
    }
    // The farthest piece is enough here, as the latest ones have hardly left the origin.
    EXPECT_GT(farthest, 100.0f);
    EXPECT_GT(angles.size(), 6u);  // headed every which way
}

TEST_F(ConfettiTest, AShowerWithoutATemplateEndsAtOnce) {
    // Logging is muted just around this call and switched back on before the check.
    engine::Log::SetQuiet(true);
    spawn->_confettiTemplate = nullptr;
    spawn->ConfettiShower();
    engine::Log::SetQuiet(false);
    // Without a template no piece exists that could fade and be counted, so the shower has to end
    // itself; otherwise it would count as running for good.
    EXPECT_FALSE(ConfettiSpawn::IsShowering());
}

}  // namespace
}  // namespace zorvic
