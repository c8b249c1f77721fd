#pragma once
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::testing {

// A 1080 x 1920 screen with its floor and walls; boxes dropped into it.
class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    PhysicsFixture() {
        Time::Reset();
        world.SetScreenBounds({0, 0, 1080, 1920});
    }

    // A dynamic box with a collider the size of its rectangle.
    GameObject* Box(Vec2 position, Vec2 size = {100, 100}) {
        GameObject* go = scene.CreateObject("box");
        go->Transform().SetSize(size);
        go->Transform().SetPosition(position);
        go->AddComponent<Rigidbody2D>();
        go->AddComponent<BoxCollider2D>();
        return go;
    }

    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) scene.Frame(kFrame);
    }

    static Rigidbody2D* Body(GameObject* go) { return go->GetComponent<Rigidbody2D>(); }
    static BoxCollider2D* Collider(GameObject* go) { return go->GetComponent<BoxCollider2D>(); }
    static Vec2 Position(GameObject* go) { return go->Transform().Position().xy(); }

    Scene scene;
    PhysicsWorld& world = PhysicsWorld::Install(scene);
};

// Box2D keeps a skin of about one layout unit around each shape.
inline constexpr float kContactTolerance = 3.0f;

}  // namespace engine::testing
