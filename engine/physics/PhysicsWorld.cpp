/*
 * Turns uneven frame times into fixed Box2D steps and carries poses between objects and bodies
 * around each step. Install finds or creates the scene's world and registers a system that calls
 * FixedUpdate, which calls Step as often as the accumulated time allows. Bodies and colliders
 * enter themselves in the lists as raw pointers and must leave before they die, because Step
 * dereferences each entry.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsBridge.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {
// Box2D's recommended iteration counts.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Walls are thick so that nothing tunnels through them between two steps.
constexpr float kWallThickness = 200.0f;
// Tolerates float rounding in the accumulated frame times.
constexpr double kStepSlack = 1e-6;

void AddWall(b2Body* body, Vec2 center, Vec2 size) {
    b2PolygonShape box;
    b2Vec2 half = physics_bridge::ToMetres(size * 0.5f);
    // The bounds body sits unrotated at the origin, so a centre local to it is also a world
    // position.
    box.SetAsBox(half.x, half.y, physics_bridge::ToMetres(center), 0.0f);
    b2FixtureDef def;
    def.shape = &box;
    def.friction = PhysicsMaterial2D{}.friction;
    body->CreateFixture(&def);
}
}  // namespace

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(physics_bridge::ToMetres(kDefaultGravity))) {}

// Defined here because the unique_ptr's deleter needs b2World as a complete type.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Install(Scene& scene) {
    if (PhysicsWorld* existing = Get(scene)) return *existing;
    // Beside the canvas, not in it: nothing to draw, nothing to lay out.
    GameObject* host = scene.CreateObject("PhysicsWorld", scene.Canvas()->Parent());
    auto* world = host->AddComponent<PhysicsWorld>();
    // Captures a handle, not the pointer, so the system does nothing once the world is gone.
    scene.AddSystem(kSystemOrder, [handle = Handle<PhysicsWorld>(world)] {
        if (PhysicsWorld* w = handle.Get()) w->FixedUpdate();
    });
    return *world;
}

PhysicsWorld* PhysicsWorld::Get(const Scene& scene) { return scene.FindObjectOfType<PhysicsWorld>(true); }

Vec2 PhysicsWorld::gravity() const { return physics_bridge::ToUnits(world_->GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 gravity) { world_->SetGravity(physics_bridge::ToMetres(gravity)); }

void PhysicsWorld::SetScreenBounds(Rect r) {
    ClearScreenBounds();
    b2BodyDef def;
    bounds_ = world_->CreateBody(&def);
    float t = kWallThickness;
    // The floor reaches one thickness past both sides to close the corners. For a 1000 x 500
    // rectangle at the origin it spans x -200 to 1200 and y -200 to 0; the side walls then run
    // from y -200 to 1000.
    AddWall(bounds_, {r.x + r.width / 2, r.y - t / 2}, {r.width + 2 * t, t});
    // Walls rise a screen above the top so a body thrown up lands back inside.
    float bottom = r.y - t, top = r.y + 2 * r.height;
    Vec2 wallSize{t, top - bottom};
    float wallY = (bottom + top) / 2;
    AddWall(bounds_, {r.x - t / 2, wallY}, wallSize);
    AddWall(bounds_, {r.x + r.width + t / 2, wallY}, wallSize);
}

void PhysicsWorld::ClearScreenBounds() {
    if (bounds_) world_->DestroyBody(bounds_);
    bounds_ = nullptr;
}

void PhysicsWorld::FixedUpdate() {
    accumulator_ += Time::deltaTime();
    int steps = 0;
    // A frame of 0.04 s runs two steps and carries about 0.0067 s over to the next frame.
    while (accumulator_ + kStepSlack >= kFixedStep && steps < kMaxStepsPerFrame) {
        accumulator_ -= kFixedStep;
        Step();
        ++steps;
    }
    // After a 0.5 s hitch five steps run and at most one step's worth of time is kept. A smaller
    // remainder is left alone.
    if (steps == kMaxStepsPerFrame) accumulator_ = std::min(accumulator_, static_cast<double>(kFixedStep));
}

void PhysicsWorld::Step() {
    // Fixtures and poses are changed before the simulation because Box2D locks the world while it
    // steps. The push afterwards records the new pose as agreed, so the next pull does not take it
    // for a move made by code.
    for (BoxCollider2D* c : colliders_) c->Refresh();
    for (Rigidbody2D* b : bodies_) b->PullFromTransform();
    world_->Step(kFixedStep, kVelocityIterations, kPositionIterations);
    for (Rigidbody2D* b : bodies_) b->PushToTransform();
}

void PhysicsWorld::Add(Rigidbody2D* body) { bodies_.push_back(body); }
// Erasing an absent entry does nothing, so a destructor may repeat what OnDisable already did.
void PhysicsWorld::Remove(Rigidbody2D* body) { std::erase(bodies_, body); }
void PhysicsWorld::Add(BoxCollider2D* collider) { colliders_.push_back(collider); }
void PhysicsWorld::Remove(BoxCollider2D* collider) { std::erase(colliders_, collider); }

}  // namespace engine
