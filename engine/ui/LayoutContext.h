#pragma once
#include <array>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Vec2 by axis: 0 = x (width), 1 = y (height).
inline float AxisOf(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
inline void SetAxis(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// What a layout asks of an object along one axis.
struct LayoutSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};

// One layout pass: the sizes the layout groups have worked out for their
// own objects, and the size queries about any object.
class LayoutContext {
public:
    void SetComputed(const GameObject& go, int axis, LayoutSizes sizes);
    // What the object's own layout group recorded (zero when none did).
    LayoutSizes Computed(const GameObject& go, int axis) const;

    // Sizes of an object along an axis: its LayoutElement's values where
    // set, else what its own layout group computed, else its Text's
    // preferred size (or, for a Text that fits itself, its current size),
    // else its current size. Preferred is never below min.
    LayoutSizes SizesOf(const GameObject& go, int axis) const;

private:
    struct Entry {
        std::array<LayoutSizes, 2> sizes{};
        std::array<bool, 2> set{false, false};
    };
    std::unordered_map<const GameObject*, Entry> computed_;
};

}  // namespace engine
