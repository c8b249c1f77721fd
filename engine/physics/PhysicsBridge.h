#pragma once
// Internal to engine/physics: conversions between layout units and Box2D's
// metres, and the pose bookkeeping that bodies and colliders share.
#include <box2d/box2d.h>

#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics_bridge {

constexpr float kDegreesPerRadian = 57.29577951308232f;

inline b2Vec2 ToMetres(Vec2 units) {
    return {units.x / PhysicsWorld::kUnitsPerMetre, units.y / PhysicsWorld::kUnitsPerMetre};
}
inline Vec2 ToUnits(b2Vec2 metres) {
    return {metres.x * PhysicsWorld::kUnitsPerMetre, metres.y * PhysicsWorld::kUnitsPerMetre};
}

inline PhysicsPose ReadPose(const RectTransform& t) { return {t.Position().xy(), t.WorldRotationZ()}; }

// Teleports the body when code moved the object since the last agreement.
// What rested on it wakes up, or it would float where the body was.
inline void PullPose(b2Body* body, const RectTransform& t, PhysicsPose& agreed) {
    PhysicsPose now = ReadPose(t);
    if (now == agreed) return;
    body->SetTransform(ToMetres(now.position), now.rotation / kDegreesPerRadian);
    if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
    for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) edge->other->SetAwake(true);
    agreed = now;
}

// Writes the body's pose to the object: world position, and the local
// rotation that makes its world rotation match.
inline void PushPose(const b2Body* body, RectTransform& t, PhysicsPose& agreed) {
    Vec2 p = ToUnits(body->GetPosition());
    t.SetPosition({p.x, p.y, t.Position().z});
    float parentRotation = t.WorldRotationZ() - t.LocalRotationZ();
    Vec3 e = t.LocalEulerAngles();
    t.SetLocalEulerAngles({e.x, e.y, body->GetAngle() * kDegreesPerRadian - parentRotation});
    agreed = ReadPose(t);
}

inline b2Body* CreateBody(b2World& world, b2BodyType type, const RectTransform& t, PhysicsPose& agreed) {
    agreed = ReadPose(t);
    b2BodyDef def;
    def.type = type;
    def.position = ToMetres(agreed.position);
    def.angle = agreed.rotation / kDegreesPerRadian;
    return world.CreateBody(&def);
}

}  // namespace engine::physics_bridge
