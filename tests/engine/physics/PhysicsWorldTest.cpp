/*
 * Checks the physics world as a whole: repeatable results, walls that hold against fast bodies,
 * stepping on game time, and one world per scene. Most tests drop boxes through PhysicsFixture and
 * step the scene by frames. The determinism check builds its own scene twice and reduces the final
 * poses to one hash, so that a difference in a single bit shows.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

using PhysicsWorldTest = PhysicsFixture;

// FNV-1a over the bits of every pose.
uint32_t HashPoses(const std::vector<GameObject*>& objects) {
    uint32_t hash = 2166136261u;
    auto mix = [&hash](float value) {
        uint32_t bits = 0;
        // Copies the bits instead of comparing values, so even 0.0 and -0.0 hash differently. The
        // shifts below take the lowest byte first whatever the machine's byte order: 1.0f,
        // 0x3f800000, goes in as 00, 00, 80, 3f.
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) hash = (hash ^ ((bits >> (8 * i)) & 0xffu)) * 16777619u;
    };
    for (GameObject* go : objects) {
        mix(go->Transform().Position().x);
        mix(go->Transform().Position().y);
        mix(go->Transform().WorldRotationZ());
    }
    return hash;
}

// A heap of tilted boxes dropped onto each other.
uint32_t DropHeapAndHash() {
    // Time is global and outlives the scene, so both runs have to start from the same clock.
    Time::Reset();
    Scene scene;
    PhysicsWorld::Install(scene).SetScreenBounds({0, 0, 1080, 1920});
    std::vector<GameObject*> boxes;
    for (int i = 0; i < 12; ++i) {
        GameObject* go = scene.CreateObject("box");
        go->Transform().SetSize({180, 90});
        // Staggered so that the boxes topple over each other: box 7 starts at x 446, y 1510,
        // turned by 119 degrees.
        go->Transform().SetPosition({400.0f + 23 * (i % 5), 600.0f + 130 * i});
        go->Transform().SetLocalEulerAngles({0, 0, 17.0f * i});
        go->AddComponent<Rigidbody2D>()->SetContinuousCollision(true);
        go->AddComponent<BoxCollider2D>()->sharedMaterial = {0.3f, 0.2f};
        boxes.push_back(go);
    }
    for (int frame = 0; frame < 300; ++frame) scene.Frame(PhysicsWorld::kFixedStep);
    // The scene owns the boxes, so the hash must be taken before it goes out of scope.
    return HashPoses(boxes);
}

TEST(PhysicsDeterminism, SameDropGivesTheSameHash) {
    uint32_t first = DropHeapAndHash();
    // Compares two runs in one process, not a stored number, so retuning the physics does not
    // break the test.
    EXPECT_EQ(DropHeapAndHash(), first);
}

TEST_F(PhysicsWorldTest, FastBodiesStayBetweenTheWalls) {
    // At 20000 units per second a box covers about 333 units in a frame, more than three times its
    // own width, so checking only end positions could miss a wall.
    const Vec2 throws[] = {{-20000, 0}, {20000, 0}, {-8000, 9000}, {8000, 9000}};
    std::vector<GameObject*> boxes;
    float y = 100;
    for (Vec2 v : throws) {
        GameObject* box = Box({540, y});
        y += 300;
        Body(box)->SetContinuousCollision(true);
        Body(box)->SetVelocity(v);
        boxes.push_back(box);
    }
    RunFrames(300);
    for (GameObject* box : boxes) {
        Vec2 p = Position(box);
        EXPECT_GT(p.x, 0.0f);
        EXPECT_LT(p.x, 1080.0f);
        EXPECT_GT(p.y, 0.0f);
    }
}

TEST_F(PhysicsWorldTest, WorldStepsOnGameTime) {
    GameObject* box = Box({300, 1500});
    Time::SetTimeScale(0);
    RunFrames(30);
    Time::SetTimeScale(1);
    // Exact equality holds because no step may run at all while game time stands still.
    EXPECT_EQ(Position(box).y, 1500.0f);
    // Half-frame steps of game time still add up to one fixed step every other frame.
    for (int i = 0; i < 2; ++i) scene.Frame(kFrame / 2);
    EXPECT_LT(Position(box).y, 1500.0f);
}

TEST(PhysicsWorldInstall, OneWorldPerSceneOutsideTheCanvas) {
    Scene scene;
    EXPECT_EQ(PhysicsWorld::Get(scene), nullptr);
    PhysicsWorld& world = PhysicsWorld::Install(scene);
    // Compares addresses: a second Install must return the existing world, not replace it.
    EXPECT_EQ(&PhysicsWorld::Install(scene), &world);
    EXPECT_EQ(PhysicsWorld::Get(scene), &world);
    // The world must not show up among the children of the canvas.
    EXPECT_EQ(scene.Canvas()->ChildCount(), 0u);
    EXPECT_EQ(world.gravity(), PhysicsWorld::kDefaultGravity);
}

}  // namespace
}  // namespace engine::testing
