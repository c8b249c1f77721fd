/*
 * Ties the life of one Box2D body to the component being enabled. CreateBody places it at the
 * object's pose, applies the stored settings, registers it and lets the colliders attach;
 * DestroyBody makes the colliders let go before the body dies. Type, mass, gravity scale and the
 * continuous flag live in fields, so they can be set without a body and outlast it, while
 * velocities exist in the body alone. PhysicsWorld::Step calls the pull and push methods, which
 * share agreed_.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsBridge.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
namespace bridge = physics_bridge;

b2BodyType ToBox2D(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        case RigidbodyType2D::Dynamic: break;
    }
    return b2_dynamicBody;
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
    // OnDisable has normally removed the body already; the colliders on the
    // object are being destroyed with it, so only the world is told.
    PhysicsWorld* world = world_.Get();
    if (!body_ || !world) return;
    world->Remove(this);
    world->World().DestroyBody(body_);
}

void Rigidbody2D::OnEnable() { CreateBody(); }

void Rigidbody2D::OnDisable() { DestroyBody(); }

void Rigidbody2D::CreateBody() {
    if (body_ || !scene()) return;
    PhysicsWorld& world = PhysicsWorld::Install(*scene());
    world_ = &world;
    body_ = bridge::CreateBody(world.World(), ToBox2D(type_), transform(), agreed_);
    body_->SetGravityScale(gravityScale_);
    body_->SetBullet(continuous_);
    world.Add(this);
    // Must follow the assignment of body_, which Attach reads to find its target. A collider that
    // had a static body of its own gives it up there.
    for (BoxCollider2D* c : CollidersOnObject())
        if (c->IsActiveAndEnabled()) c->Attach();
    ApplyMass();
}

void Rigidbody2D::ApplyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Starting again from the shapes keeps repeated calls from compounding. A 2 x 1 m box at
    // density 1 weighs 2 kg, so a mass_ of 1 halves its inertia. Without shapes the mass is zero,
    // and the check below avoids dividing by it.
    body_->ResetMassData();
    b2MassData data;
    body_->GetMassData(&data);
    // Scaling the mass scales the inertia about the origin by the same factor.
    data.I = data.mass > 0 ? data.I * mass_ / data.mass : 0.0f;
    data.mass = mass_;
    body_->SetMassData(&data);
}

void Rigidbody2D::DestroyBody() {
    if (!body_) return;
    PhysicsWorld* world = world_.Get();
    // A world that is already gone took its bodies with it.
    if (world) {
        // Disabled colliders are asked too. Box2D frees the fixtures with the body, so a fixture_
        // kept past this point would dangle.
        for (BoxCollider2D* c : CollidersOnObject()) c->LetGoOf(body_);
        world->Remove(this);
        world->World().DestroyBody(body_);
    }
    body_ = nullptr;
}

std::vector<BoxCollider2D*> Rigidbody2D::CollidersOnObject() const {
    std::vector<BoxCollider2D*> out;
    if (!gameObject()) return out;
    for (auto& c : gameObject()->Components())
        if (auto* box = dynamic_cast<BoxCollider2D*>(c.get())) out.push_back(box);
    return out;
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    type_ = type;
    if (!body_) return;
    // Box2D recomputes the mass from the shapes on a type change, hence ApplyMass afterwards.
    body_->SetType(ToBox2D(type));
    ApplyMass();
}

void Rigidbody2D::SetMass(float kilograms) {
    // Zero, negative and NaN values keep the previous mass.
    mass_ = kilograms > 0 ? kilograms : mass_;
    ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        // A sleeping body would not respond to the new scale until something else woke it.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::SetContinuousCollision(bool on) {
    continuous_ = on;
    if (body_) body_->SetBullet(on);
}

Vec2 Rigidbody2D::velocity() const { return body_ ? bridge::ToUnits(body_->GetLinearVelocity()) : Vec2{}; }

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    // Without a body the value is dropped, not stored, so set it after enabling.
    if (body_) body_->SetLinearVelocity(bridge::ToMetres(velocity));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * bridge::kDegreesPerRadian : 0.0f;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (body_) body_->SetAngularVelocity(degreesPerSecond / bridge::kDegreesPerRadian);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_) return;
    // An impulse of 300 becomes 3 kg m/s; on a 2 kg body that adds 1.5 m/s, which velocity()
    // reports as 150. The true argument wakes a sleeping body.
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter(bridge::ToMetres(force), true);
    else
        body_->ApplyForceToCenter(bridge::ToMetres(force), true);
}

// Needs a body: CreateBody registers with the world after making one, and DestroyBody unregisters
// before clearing it.
void Rigidbody2D::PullFromTransform() { bridge::PullPose(body_, transform(), agreed_); }

void Rigidbody2D::PushToTransform() {
    // Static and sleeping bodies have not moved.
    if (body_->GetType() == b2_staticBody || !body_->IsAwake()) return;
    bridge::PushPose(body_, transform(), agreed_);
}

}  // namespace engine
