#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class GameObject;
class LayoutContext;

// Where children sit when they leave room: row (upper, middle, lower)
// and column (left, centre, right).
enum class LayoutAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Inner margins, layout units.
struct LayoutPadding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

// Base of the layout groups: places the active children of its object
// (those not marked ignoreLayout) every layout pass. Children it places
// are anchored to the top-left corner of the group's rectangle.
//
// A pass runs per axis, x then y: first every group works out its own
// sizes from its children's, innermost first; then every group, outermost
// first, places its children, so a nested group is laid out at the size
// its parent gave it.
class LayoutGroup : public Component {
public:
    LayoutPadding padding;
    LayoutAlignment childAlignment = LayoutAlignment::UpperLeft;

    // Records this group's min/preferred/flexible size along the axis.
    virtual void CalculateLayoutInput(int axis, LayoutContext& ctx) = 0;
    // Places (and, where it controls them, sizes) the children along the axis.
    virtual void SetLayout(int axis, const LayoutContext& ctx) = 0;

protected:
    std::vector<GameObject*> LayoutChildren() const;
    float PaddingTotal(int axis) const;
    // Left padding for x, top padding for y (positions run downwards).
    float PaddingStart(int axis) const;
    // 0 (left / top), 0.5 or 1 (right / bottom).
    float AlignmentOnAxis(int axis) const;
    // Inset of the first child when the children need this much room.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float OwnSize(int axis) const;

    // Places a child `pos` from the group's left (x) or top (y) edge,
    // keeping its size, or giving it `size`.
    static void SetChildAlongAxis(GameObject& child, int axis, float pos);
    static void SetChildAlongAxis(GameObject& child, int axis, float pos, float size);
};

}  // namespace engine
