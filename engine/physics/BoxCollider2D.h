#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/PhysicsPose.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;

// A box shape for the physics world. It rides on the Rigidbody2D of its
// object; an object without one gets a static body of its own that follows
// the object (a floor, a wall). On an object whose Rigidbody2D is disabled
// the box takes no part in the simulation.
//
// The fields may be changed at any time; the shape is rebuilt before the
// next fixed step.
class BoxCollider2D : public Component {
public:
    BoxCollider2D() = default;
    ~BoxCollider2D() override;

    // Layout units, before the object's scale; the object's rectangle when
    // the collider is added.
    Vec2 size{0, 0};
    // Centre of the box relative to the object's pivot, layout units before scale.
    Vec2 offset{0, 0};
    // Senses overlaps without colliding.
    bool isTrigger = false;
    // Copied into the shape.
    PhysicsMaterial2D sharedMaterial;

    bool IsSimulated() const { return fixture_ != nullptr; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Rigidbody2D;
    // What the current fixture was built from.
    struct Shape {
        Vec2 size{0, 0};
        Vec2 offset{0, 0};
        Vec3 scale{1, 1, 1};
        bool isTrigger = false;
        PhysicsMaterial2D material;
        bool operator==(const Shape&) const = default;
    };
    Shape CurrentShape() const;
    // Before each step: rebuilds the fixture when its body or its shape changed.
    void Refresh();
    void Attach();
    void Detach();
    // The body is about to be destroyed; its fixtures go with it.
    void LetGoOf(const b2Body* body);

    Handle<PhysicsWorld> world_;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;
    PhysicsPose ownPose_;
    Shape built_;
};

}  // namespace engine
