/*
 * Checks how a Rigidbody2D and its object's transform drive each other. While simulated, the body
 * moves the object; when code moves, disables or re-types it, the body has to follow. Each test
 * places boxes through PhysicsFixture, runs a number of 1/60 s frames and reads back position and
 * velocity. Boxes have their pivot at the centre, so a 100-unit box at rest on the floor stands at
 * y = 50.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

using Rigidbody2DTest = PhysicsFixture;

TEST_F(Rigidbody2DTest, DroppedBoxComesToRestOnTheFloor) {
    GameObject* box = Box({300, 800});
    RunFrames(240);
    EXPECT_NEAR(Position(box).y - 50, 0.0f, kContactTolerance);
    EXPECT_NEAR(Position(box).x, 300.0f, 0.5f);
    EXPECT_LT(Body(box)->velocity().Length(), 1.0f);
}

TEST_F(Rigidbody2DTest, ZeroGravityScaleStaysPut) {
    GameObject* box = Box({300, 800});
    Body(box)->SetGravityScale(0);
    RunFrames(60);
    // Compared exactly, since a body with no force on it must not drift even by rounding.
    EXPECT_EQ(Position(box), (Vec2{300, 800}));
}

TEST_F(Rigidbody2DTest, ForceActsForOneStepAndImpulseAtOnce) {
    struct Case {
        ForceMode2D mode;
        float push;  // per kilogram
        float expectedSpeed;
    };
    // Both cases aim at 300 units per second. An impulse changes the speed at once by push; a
    // force adds push times the step, so it is divided by the step first: 18000 * 1/60 = 300. A
    // force lasting a second step would give 600.
    const Case cases[] = {
        {ForceMode2D::Impulse, 300.0f, 300.0f},
        {ForceMode2D::Force, 300.0f / PhysicsWorld::kFixedStep, 300.0f},
    };
    float x = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode == ForceMode2D::Impulse ? "impulse" : "force");
        // The first box stays in the scene during the second case. It has reached about x = 400 by
        // the end, so its right edge at 450 stays clear of the second box, which starts with its
        // left edge at 550.
        GameObject* box = Box({x, 1500});
        x += 500;
        Rigidbody2D* body = Body(box);
        body->SetGravityScale(0);
        // Multiplied by the mass so that the expected speed does not depend on it.
        body->AddForce({c.push * body->mass(), 0}, c.mode);
        RunFrames(30);
        EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 0.01f * c.expectedSpeed);
        // x has already moved on to the next case, so x - 500 is where this box started. The
        // expected way is 300 * 30 / 60 = 150 units.
        EXPECT_NEAR(Position(box).x - (x - 500), c.expectedSpeed * 30 * kFrame, 1.0f);
        EXPECT_EQ(Position(box).y, 1500.0f);
    }
}

TEST_F(Rigidbody2DTest, DisablingTheBodyStopsItsSimulation) {
    GameObject* box = Box({300, 1500});
    // Lets the box pick up speed, so that the zero velocity checked after enabling shows the old
    // fall is not resumed.
    RunFrames(20);
    Body(box)->SetEnabled(false);
    Vec2 frozen = Position(box);
    RunFrames(60);
    EXPECT_EQ(Position(box), frozen);
    EXPECT_FALSE(Body(box)->IsSimulated());
    // The collider has no switch of its own here; it leaves and rejoins the simulation with its
    // body.
    EXPECT_FALSE(Collider(box)->IsSimulated());

    // Back in the world from where it stands, at rest.
    Body(box)->SetEnabled(true);
    EXPECT_EQ(Body(box)->velocity(), (Vec2{0, 0}));
    RunFrames(10);
    EXPECT_LT(Position(box).y, frozen.y);
    EXPECT_TRUE(Collider(box)->IsSimulated());
}

TEST_F(Rigidbody2DTest, ObjectMovedByCodeTakesItsBodyAlong) {
    GameObject* box = Box({300, 400});
    RunFrames(120);
    // A body that ignored the new transform would write its old place back, and x would return to
    // 300.
    box->Transform().SetPosition({800, 600});
    RunFrames(120);
    EXPECT_NEAR(Position(box).x, 800.0f, 0.5f);
    EXPECT_NEAR(Position(box).y - 50, 0.0f, kContactTolerance);
}

TEST_F(Rigidbody2DTest, TiltedBoxUnderARotatedParentLandsFlat) {
    GameObject* parent = scene.CreateObject("tilted");
    parent->Transform().SetLocalEulerAngles({0, 0, 15});
    GameObject* box = Box({540, 600}, {200, 100});
    box->SetParent(parent);
    // Adds to the parent's 15 degrees, so the box starts at 25 degrees in the world and cannot
    // pass by looking only at its local angle.
    box->Transform().SetLocalEulerAngles({0, 0, 10});
    RunFrames(300);
    // World rotation settles on a side: a multiple of 90 degrees.
    float world = box->Transform().WorldRotationZ();
    // The distance to the nearest multiple of 90, with its sign dropped: 91 and 89 both give 1.
    // Any side may end up underneath.
    float offSide = std::fabs(std::remainder(world, 90.0f));
    EXPECT_LT(offSide, 1.0f) << world;
    EXPECT_LT(Body(box)->velocity().Length(), 1.0f);
}

TEST_F(Rigidbody2DTest, SwitchingToStaticStopsItWhereItLies) {
    GameObject* box = Box({300, 1500});
    RunFrames(20);
    // Switched in mid-air while falling, so both the position and the leftover speed are put to
    // the test.
    Body(box)->SetBodyType(RigidbodyType2D::Static);
    Vec2 stopped = Position(box);
    RunFrames(30);
    EXPECT_EQ(Position(box), stopped);
    EXPECT_EQ(Body(box)->velocity(), (Vec2{0, 0}));
}

}  // namespace
}  // namespace engine::testing
