#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

using BoxCollider2DTest = PhysicsFixture;

TEST_F(BoxCollider2DTest, RestHeightFollowsOffsetAndScale) {
    struct Case {
        Vec2 offset;
        float scale;
        float restY;  // of the pivot
    };
    // A 100 x 100 box: half its scaled height above the floor, minus the scaled offset.
    const Case cases[] = {
        {{0, 0}, 1, 50},
        {{0, -20}, 1, 70},
        {{0, 0}, 2, 100},
        {{0, -20}, 2, 140},
    };
    std::vector<GameObject*> boxes;
    float x = 120;
    for (const Case& c : cases) {
        GameObject* box = Box({x, 900});
        box->Transform().SetLocalScale({c.scale, c.scale, 1});
        Collider(box)->offset = c.offset;
        boxes.push_back(box);
        x += 260;
    }
    RunFrames(240);
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Position(boxes[i]).y, cases[i].restY, kContactTolerance);
    }
}

TEST_F(BoxCollider2DTest, ColliderWithoutRigidbodyIsGroundThatFollowsItsObject) {
    struct Case {
        bool isTrigger;
        float restY;
    };
    // A platform whose top is at 400; a trigger lets the box through to the floor.
    const Case cases[] = {{false, 450}, {true, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.isTrigger);
        GameObject* platform = scene.CreateObject("platform");
        platform->Transform().SetSize({600, 40});
        platform->Transform().SetPosition({540, 380});
        platform->AddComponent<BoxCollider2D>()->isTrigger = c.isTrigger;
        GameObject* box = Box({540, 900});
        RunFrames(180);
        EXPECT_NEAR(Position(box).y, c.restY, kContactTolerance);

        // The platform's own body goes where code puts the platform.
        platform->Transform().SetPosition({1500, 380});
        RunFrames(120);
        EXPECT_NEAR(Position(box).y, 50.0f, kContactTolerance);
        box->Destroy();
        platform->Destroy();
        RunFrames(1);
    }
}

TEST_F(BoxCollider2DTest, BouncierMaterialBouncesHigher) {
    const float bounciness[] = {0.0f, 0.8f};
    GameObject* boxes[2] = {};
    for (int i = 0; i < 2; ++i) {
        boxes[i] = Box({300.0f + 400 * i, 800});
        Collider(boxes[i])->sharedMaterial.bounciness = bounciness[i];
    }
    // Highest point after the first impact, which ends the fall.
    float rebound[2] = {0, 0};
    bool landed[2] = {false, false};
    for (int frame = 0; frame < 180; ++frame) {
        RunFrames(1);
        for (int i = 0; i < 2; ++i) {
            landed[i] = landed[i] || (frame > 0 && Body(boxes[i])->velocity().y >= 0);
            if (landed[i]) rebound[i] = std::max(rebound[i], Position(boxes[i]).y - 50);
        }
    }
    ASSERT_TRUE(landed[0] && landed[1]);
    EXPECT_LT(rebound[0], kContactTolerance);
    EXPECT_GT(rebound[1], 200.0f);
}

TEST_F(BoxCollider2DTest, MassBelongsToTheBodyNotItsColliders) {
    GameObject* box = Box({300, 800}, {200, 100});
    Body(box)->SetMass(3);
    Collider(box)->size = {400, 100};
    RunFrames(1);
    EXPECT_FLOAT_EQ(Body(box)->mass(), 3.0f);

    // Without its collider it keeps its mass and falls through the floor.
    Collider(box)->Destroy();
    RunFrames(1);
    EXPECT_FALSE(Collider(box));
    EXPECT_FLOAT_EQ(Body(box)->mass(), 3.0f);
    RunFrames(120);
    EXPECT_LT(Position(box).y, -50.0f);
}

}  // namespace
}  // namespace engine::testing
