/*
 * Lays children out in a line, with separate rules along the line and across it.
 * CalculateLayoutInput combines the children's sizes into the group's own totals, adding them up
 * along the line and taking the largest across it. SetLayout then shares out the group's actual
 * size. SetAlong reads the stored totals back, so the calculation for an axis must run before its
 * layout.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutContext.h"

namespace engine {

// A child whose size is not controlled reports its current size as both minimum and preferred, so
// it is never squeezed. Expanding raises the flexible share to at least 1 but keeps a larger one.
LayoutSizes HorizontalOrVerticalLayoutGroup::ChildSizes(const GameObject& child, int axis,
                                                        const LayoutContext& ctx) const {
    LayoutSizes s;
    if (Controls(axis)) {
        s = ctx.SizesOf(child, axis);
    } else {
        s.min = s.preferred = AxisOf(child.Transform().Size(), axis);
    }
    if (Expands(axis)) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis, LayoutContext& ctx) {
    float pad = PaddingTotal(axis);
    LayoutSizes total{pad, pad, 0};
    auto children = LayoutChildren();
    bool across = IsAcross(axis);
    for (GameObject* child : children) {
        LayoutSizes c = ChildSizes(*child, axis, ctx);
        if (across) {
            total.min = std::max(total.min, c.min + pad);
            total.preferred = std::max(total.preferred, c.preferred + pad);
            total.flexible = std::max(total.flexible, c.flexible);
        } else {
            total.min += c.min + spacing;
            total.preferred += c.preferred + spacing;
            total.flexible += c.flexible;
        }
    }
    // The loop adds a gap after each child, one too many; an empty group added none.
    if (!across && !children.empty()) {
        total.min -= spacing;
        total.preferred -= spacing;
    }
    // Keeps preferred from falling below the minimum, which SetAlong relies on for a positive
    // divisor.
    total.preferred = std::max(total.min, total.preferred);
    ctx.SetComputed(*gameObject(), axis, total);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis, const LayoutContext& ctx) {
    if (IsAcross(axis))
        SetAcross(axis, ctx);
    else
        SetAlong(axis, ctx);
}

void HorizontalOrVerticalLayoutGroup::SetAcross(int axis, const LayoutContext& ctx) {
    float size = OwnSize(axis);
    float inner = size - PaddingTotal(axis);
    for (GameObject* child : LayoutChildren()) {
        LayoutSizes c = ChildSizes(*child, axis, ctx);
        // A flexible child fills the inner room; others stop at preferred.
        float room = std::clamp(inner, c.min, std::max(c.min, c.flexible > 0 ? size : c.preferred));
        float start = StartOffset(axis, room);
        if (Controls(axis)) {
            SetChildAlongAxis(*child, axis, start, room);
        } else {
            // The child keeps its size and is shifted inside its room by the alignment fraction:
            // 40 in a room of 100 at 0.5 moves by 30.
            float inCell = (room - AxisOf(child->Transform().Size(), axis)) * AlignmentOnAxis(axis);
            SetChildAlongAxis(*child, axis, start + inCell);
        }
    }
}

void HorizontalOrVerticalLayoutGroup::SetAlong(int axis, const LayoutContext& ctx) {
    LayoutSizes total = ctx.Computed(*gameObject(), axis);
    float size = OwnSize(axis);
    float pos = PaddingStart(axis);
    float perFlexible = 0;
    float surplus = size - total.preferred;
    if (surplus > 0) {
        // With no flexible child to take the surplus, the whole block is aligned instead; the
        // padding is taken off to leave the size of the content.
        if (total.flexible == 0)
            pos = StartOffset(axis, total.preferred - PaddingTotal(axis));
        else
            perFlexible = surplus / total.flexible;
    }
    // Short of room: every child between its min and preferred size alike.
    float minToPreferred = 0;
    // With a minimum of 100, a preferred size of 200 and 150 available, this gives 0.5, so
    // children land halfway between their two sizes. Below the minimum it stays 0 and they
    // overflow the group.
    if (total.min != total.preferred) minToPreferred = Clamp01((size - total.min) / (total.preferred - total.min));
    for (GameObject* child : LayoutChildren()) {
        LayoutSizes c = ChildSizes(*child, axis, ctx);
        float childSize = Lerp(c.min, c.preferred, minToPreferred) + c.flexible * perFlexible;
        if (Controls(axis)) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            float inCell = (childSize - AxisOf(child->Transform().Size(), axis)) * AlignmentOnAxis(axis);
            SetChildAlongAxis(*child, axis, pos + inCell);
        }
        // Advances by the allotted size, not the child's own, so an uncontrolled child still takes
        // up its full share.
        pos += childSize + spacing;
    }
}

}  // namespace engine
