/*
 * Computes where a rectangle lies from its anchors, pivot, offsets and parent. Size and
 * LocalPosition resolve the layout fields against the parent, LocalMatrix adds rotation and scale,
 * and WorldMatrix multiplies these up the tree. Point conversions and hit tests go through that
 * matrix or its inverse. Nothing is cached, so a change to a parent shows in the next call on its
 * children.
 */
#include "engine/core/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

float Normalize360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must read as 0. An ordinary
    // case is -30, which becomes 330.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
}  // namespace

// The right-hand transform is applied first: (A * B) maps a point through B, then A.
Affine2D Affine2D::operator*(const Affine2D& o) const {
    Affine2D r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

Affine2D Affine2D::Inverse() const {
    float det = a * d - b * c;
    Affine2D r;
    if (std::fabs(det) < 1e-12f) {
        // A zero scale collapses the space; keep the translation only.
        r.tx = -tx;
        r.ty = -ty;
        return r;
    }
    float inv = 1.0f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Uses the already inverted r.a to r.d, so it must come after them: the inverse offset is the
    // old one mapped back and negated.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

// Scales first, then rotates counter-clockwise with y up, then translates.
Affine2D Affine2D::TRS(Vec2 t, float degrees, Vec2 s) {
    float rad = degrees * kDegToRad;
    float cs = std::cos(rad), sn = std::sin(rad);
    Affine2D m;
    m.a = cs * s.x;
    m.b = sn * s.x;
    m.c = -sn * s.y;
    m.d = cs * s.y;
    m.tx = t.x;
    m.ty = t.y;
    return m;
}

const RectTransform* RectTransform::ParentTransform() const {
    GameObject* p = owner_ ? owner_->Parent() : nullptr;
    return p ? &p->Transform() : nullptr;
}

// Without a parent this is zero, so a root's size is its sizeDelta and its local position its
// anchoredPosition.
Vec2 RectTransform::ParentSize() const {
    if (const RectTransform* p = ParentTransform()) return p->Size();
    return {0, 0};
}

Vec2 RectTransform::ParentPivot() const {
    if (const RectTransform* p = ParentTransform()) return p->pivot;
    return {0, 0};
}

// With a parent 800 wide, anchors 0 to 1 and sizeDelta -20 the width is 780. Equal anchors leave
// just sizeDelta.
Vec2 RectTransform::Size() const {
    Vec2 ps = ParentSize();
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

void RectTransform::SetSize(Vec2 size) {
    Vec2 ps = ParentSize();
    sizeDelta = {size.x - ps.x * (anchorMax.x - anchorMin.x), size.y - ps.y * (anchorMax.y - anchorMin.y)};
}

Rect RectTransform::GetRect() const {
    Vec2 s = Size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// With a parent 800 wide, its pivot at 0.5, both anchors at 0 and anchoredPosition 30, x is -400 +
// 30 = -370.
Vec3 RectTransform::LocalPosition() const {
    Vec2 ps = ParentSize();
    Vec2 pp = ParentPivot();
    // Reference point of the anchors inside the parent rectangle, as seen
    // from the parent's pivot.
    float refX = -pp.x * ps.x + ps.x * Lerp(anchorMin.x, anchorMax.x, pivot.x);
    float refY = -pp.y * ps.y + ps.y * Lerp(anchorMin.y, anchorMax.y, pivot.y);
    return {refX + anchoredPosition.x, refY + anchoredPosition.y, z_};
}

void RectTransform::SetLocalPosition(Vec3 p) {
    Vec3 cur = LocalPosition();
    // Moves by the difference, so the anchors stay as they are: going from -370 to -350 turns an
    // anchoredPosition of 30 into 50.
    anchoredPosition = {anchoredPosition.x + (p.x - cur.x), anchoredPosition.y + (p.y - cur.y)};
    z_ = p.z;
}

Vec3 RectTransform::LocalEulerAngles() const {
    return {Normalize360(euler_.x), Normalize360(euler_.y), Normalize360(euler_.z)};
}

Affine2D RectTransform::LocalMatrix() const {
    Vec3 lp = LocalPosition();
    // Only the z angle and the x and y scale enter the matrix; the other parts are stored but do
    // not affect placement.
    return Affine2D::TRS({lp.x, lp.y}, euler_.z, {scale_.x, scale_.y});
}

Affine2D RectTransform::WorldMatrix() const {
    if (const RectTransform* p = ParentTransform()) return p->WorldMatrix() * LocalMatrix();
    return LocalMatrix();
}

Vec3 RectTransform::Position() const {
    Vec2 w = WorldMatrix().Apply({0, 0});
    float z = z_;
    // The 2D matrix carries no depth, so z is summed separately, untouched by scale.
    for (const RectTransform* p = ParentTransform(); p; p = p->ParentTransform()) z += p->z_;
    return {w.x, w.y, z};
}

void RectTransform::SetPosition(Vec3 world) {
    if (const RectTransform* p = ParentTransform()) {
        Vec3 local = p->InverseTransformPoint(world);
        // Passes the node's own z_ back in, so only x and y change; world.z is not used.
        SetLocalPosition({local.x, local.y, z_});
    } else {
        SetLocalPosition({world.x, world.y, z_});
    }
}

// Not wrapped to 360: 300 under a parent at 90 gives 390.
float RectTransform::WorldRotationZ() const {
    float r = euler_.z;
    for (const RectTransform* p = ParentTransform(); p; p = p->ParentTransform()) r += p->euler_.z;
    return r;
}

// Plain product of the scales up the tree; rotations play no part.
Vec3 RectTransform::LossyScale() const {
    Vec3 s = scale_;
    for (const RectTransform* p = ParentTransform(); p; p = p->ParentTransform()) {
        s.x *= p->scale_.x;
        s.y *= p->scale_.y;
        s.z *= p->scale_.z;
    }
    return s;
}

Vec3 RectTransform::TransformPoint(Vec3 local) const {
    Vec2 w = WorldMatrix().Apply({local.x, local.y});
    return {w.x, w.y, local.z};
}

Vec3 RectTransform::InverseTransformPoint(Vec3 world) const {
    Vec2 l = WorldMatrix().Inverse().Apply({world.x, world.y});
    return {l.x, l.y, world.z};
}

Vec3 RectTransform::ConvertFrom(const RectTransform& from, Vec3 localInFrom) const {
    return InverseTransformPoint(from.TransformPoint(localInFrom));
}

std::array<Vec2, 4> RectTransform::WorldCorners() const {
    Rect r = GetRect();
    // Each corner is mapped on its own because a rotated rectangle is no longer aligned to the
    // axes.
    Affine2D m = WorldMatrix();
    return {m.Apply({r.x, r.y}), m.Apply({r.x, r.y + r.height}), m.Apply({r.x + r.width, r.y + r.height}),
            m.Apply({r.x + r.width, r.y})};
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    // The point is brought into local space, where the rectangle is upright whatever the rotation.
    Vec2 l = WorldMatrix().Inverse().Apply(world);
    return GetRect().Contains(l);
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // With stretched anchors the pivot sits between the margins.
    sizeDelta = {-(left + right), -(bottom + top)};
    // For left 10, right 30 and pivot 0.5, sizeDelta.x is -40 and this x is 5 - 15 = -10. In a
    // parent 800 wide that gives a width of 760 with both margins kept.
    anchoredPosition = {left * (1 - pivot.x) - right * pivot.x, bottom * (1 - pivot.y) - top * pivot.y};
}

}  // namespace engine
