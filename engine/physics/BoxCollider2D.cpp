/*
 * Keeps one Box2D fixture in step with the component's fields, the object's scale and the body it
 * belongs on. Attach builds it on the rigidbody's body, or on a static body owned here when the
 * object has no Rigidbody2D; Detach undoes either case. Refresh compares the present state with
 * built_ and attaches again when they differ. Rigidbody2D also drives Attach and LetGoOf as its
 * body comes and goes.
 */
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBridge.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {
namespace bridge = physics_bridge;

// Box2D needs a box with some area; half a layout unit is its linear slop.
constexpr float kMinHalfExtent = 0.5f;
}  // namespace

BoxCollider2D::~BoxCollider2D() {
    // OnDisable has normally detached already; a fixture on a rigidbody goes
    // with that body.
    PhysicsWorld* world = world_.Get();
    if (!world) return;
    world->Remove(this);
    if (ownBody_) world->World().DestroyBody(ownBody_);
}

void BoxCollider2D::Awake() {
    // Zero on both axes means unset. A size of {0, 50} stays as it is, and Attach raises its zero
    // side to the minimum extent.
    if (size == Vec2{0, 0}) size = transform().Size();
}

void BoxCollider2D::OnEnable() {
    if (!scene()) return;
    PhysicsWorld& world = PhysicsWorld::Install(*scene());
    world_ = &world;
    world.Add(this);
    Attach();
}

void BoxCollider2D::OnDisable() {
    Detach();
    if (PhysicsWorld* world = world_.Get()) world->Remove(this);
}

BoxCollider2D::Shape BoxCollider2D::CurrentShape() const {
    return {size, offset, transform().LossyScale(), isTrigger, sharedMaterial};
}

void BoxCollider2D::Refresh() {
    auto* rb = gameObject()->GetComponent<Rigidbody2D>();
    // An own body follows the object by pose alone, so a moved floor keeps its fixture. A
    // rigidbody pulls its own pose later in the step.
    if (!rb && ownBody_) bridge::PullPose(ownBody_, transform(), ownPose_);
    const b2Body* target = rb ? rb->body_ : ownBody_;
    bool inPlace = fixture_ && fixture_->GetBody() == target;
    if (inPlace && CurrentShape() == built_) return;
    // A disabled rigidbody keeps the box out of the world.
    if (rb && !rb->body_ && !fixture_) return;
    Attach();
}

void BoxCollider2D::Attach() {
    Detach();
    PhysicsWorld* world = world_.Get();
    if (!world) return;
    auto* rb = gameObject()->GetComponent<Rigidbody2D>();
    b2Body* body = rb ? rb->body_ : nullptr;
    if (rb && !body) return;
    if (!rb) body = ownBody_ = bridge::CreateBody(world->World(), b2_staticBody, transform(), ownPose_);

    built_ = CurrentShape();
    // Mirrored objects have negative scale, but extents must be positive: size 200 at scale -1.5
    // gives a half extent of 150 units, 1.5 m. The offset keeps its sign, so it mirrors too.
    Vec2 scale{std::fabs(built_.scale.x), std::fabs(built_.scale.y)};
    b2Vec2 half = bridge::ToMetres({std::max(built_.size.x * scale.x / 2, kMinHalfExtent),
                                    std::max(built_.size.y * scale.y / 2, kMinHalfExtent)});
    b2PolygonShape box;
    box.SetAsBox(half.x, half.y, bridge::ToMetres({built_.offset.x * built_.scale.x, built_.offset.y * built_.scale.y}), 0.0f);
    b2FixtureDef def;
    def.shape = &box;
    // Any density: the rigidbody sets its own mass.
    def.density = 1.0f;
    def.friction = built_.material.friction;
    def.restitution = built_.material.bounciness;
    def.isSensor = built_.isTrigger;
    fixture_ = body->CreateFixture(&def);
    // Adding a fixture with density makes Box2D recompute the body's mass from its shapes, so the
    // rigidbody must put its own back.
    if (rb) rb->ApplyMass();
}

void BoxCollider2D::Detach() {
    PhysicsWorld* world = world_.Get();
    // A fixture on the own body goes when that body is destroyed below; one on a rigidbody must be
    // removed singly, since that body lives on.
    if (world && fixture_ && fixture_->GetBody() != ownBody_) {
        fixture_->GetBody()->DestroyFixture(fixture_);
        if (auto* rb = gameObject()->GetComponent<Rigidbody2D>()) rb->ApplyMass();
    }
    fixture_ = nullptr;
    if (world && ownBody_) world->World().DestroyBody(ownBody_);
    ownBody_ = nullptr;
}

void BoxCollider2D::LetGoOf(const b2Body* body) {
    if (fixture_ && fixture_->GetBody() == body) fixture_ = nullptr;
}

}  // namespace engine
