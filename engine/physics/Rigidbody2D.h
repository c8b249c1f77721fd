#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsPose.h"

class b2Body;

namespace engine {

class BoxCollider2D;
class PhysicsWorld;

enum class RigidbodyType2D {
    // Moved by forces, gravity and contacts.
    Dynamic,
    // Moved only by its velocity or by code; pushes dynamic bodies aside.
    Kinematic,
    // Never moves by itself; code may still move its object.
    Static,
};

enum class ForceMode2D {
    // Acts during the next fixed step only (kg * layout units / s^2).
    Force,
    // Changes the velocity at once (kg * layout units / s).
    Impulse,
};

// Puts its object into the scene's physics world. The body exists while the
// component is active and enabled: disabling it takes the object (and the
// colliders on it) out of the simulation, enabling it again puts it back at
// the object's current place, at rest.
//
// Each fixed step the body's pose is written back to the object's world
// position and rotation. An object that code moves (or rotates) between two
// steps takes its body along, whatever the body type.
class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    // Switching to Static stops the body where it lies.
    void SetBodyType(RigidbodyType2D type);

    // Multiplies the world's gravity for this body.
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);

    // Continuous collision detection against moving bodies too, so a fast
    // body does not pass through another between two steps.
    bool continuousCollision() const { return continuous_; }
    void SetContinuousCollision(bool on);

    // Layout units per second; zero while not simulated.
    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // At the centre of mass. Ignored while not simulated or static.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

    // Kilograms, 1 by default: the body's own, whatever the size of its
    // colliders, which only spread it out for rotation.
    float mass() const { return mass_; }
    void SetMass(float kilograms);
    bool IsSimulated() const { return body_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class BoxCollider2D;
    void CreateBody();
    // Box2D derives mass from shapes; this puts the body's own mass back.
    void ApplyMass();
    void DestroyBody();
    std::vector<BoxCollider2D*> CollidersOnObject() const;
    void PullFromTransform();
    void PushToTransform();

    b2Body* body_ = nullptr;
    Handle<PhysicsWorld> world_;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1.0f;
    bool continuous_ = false;
    float mass_ = 1.0f;
    PhysicsPose agreed_;
};

}  // namespace engine
