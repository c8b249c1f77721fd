#pragma once
#include <array>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// 2D affine transform: maps local points to the parent's (or world) space.
struct Affine2D {
    // x' = a*x + c*y + tx ; y' = b*x + d*y + ty
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const;
    Affine2D Inverse() const;
    static Affine2D TRS(Vec2 t, float degrees, Vec2 scale);
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

// Unity-style rectangle transform. Local positions are relative to the
// parent's pivot, y points up, angles are degrees. World space is the
// canvas's layout units with the origin at the bottom-left of the screen.
class RectTransform {
public:
    explicit RectTransform(GameObject* owner) : owner_(owner) {}

    // Anchors and pivot, in fractions of the parent rectangle / own rectangle.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    // Pivot position relative to the anchors' reference point.
    Vec2 anchoredPosition{0, 0};
    // Size minus the part the anchors give.
    Vec2 sizeDelta{100, 100};

    Vec2 Size() const;
    void SetSize(Vec2 size);
    void SetSize(float w, float h) { SetSize({w, h}); }
    // The own rectangle in local space (relative to the pivot).
    Rect GetRect() const;

    Vec3 LocalPosition() const;
    void SetLocalPosition(Vec3 p);
    // Euler angles in degrees, read back in [0, 360).
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vec3 e) { euler_ = e; }
    float LocalRotationZ() const { return euler_.z; }
    Vec3 LocalScale() const { return scale_; }
    void SetLocalScale(Vec3 s) { scale_ = s; }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    // Sum of the rotations up the tree, degrees.
    float WorldRotationZ() const;
    Vec3 LossyScale() const;

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // A point of `from`'s local space expressed in this transform's local space.
    Vec3 ConvertFrom(const RectTransform& from, Vec3 localInFrom) const;
    // World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> WorldCorners() const;
    bool ContainsWorldPoint(Vec2 world) const;

    Affine2D LocalMatrix() const;
    Affine2D WorldMatrix() const;

    // Stretches to fill the parent with the given margins (left, bottom, right, top).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }

    GameObject* Owner() const { return owner_; }
    const RectTransform* ParentTransform() const;

private:
    Vec2 ParentSize() const;
    Vec2 ParentPivot() const;
    GameObject* owner_;
    Vec3 euler_{0, 0, 0};
    Vec3 scale_{1, 1, 1};
    float z_ = 0;
};

}  // namespace engine
