/*
 * Shared arithmetic for layout groups: picks the children that take part, turns padding and
 * alignment into a starting inset, and writes positions into each child's RectTransform. Axis 0 is
 * x and 1 is y throughout. StartOffset reads the group's current size, so that must be settled
 * before children are placed.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ComponentOf.h"
#include "engine/ui/LayoutContext.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

std::vector<GameObject*> LayoutGroup::LayoutChildren() const {
    std::vector<GameObject*> out;
    for (GameObject* child : gameObject()->Children()) {
        if (!child->activeSelf()) continue;
        const LayoutElement* le = ComponentOf<LayoutElement>(*child);
        if (le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(child);
    }
    return out;
}

float LayoutGroup::PaddingTotal(int axis) const {
    return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
}

float LayoutGroup::PaddingStart(int axis) const { return axis == 0 ? padding.left : padding.top; }

float LayoutGroup::AlignmentOnAxis(int axis) const {
    int index = static_cast<int>(childAlignment);
    // The enum order matters: MiddleRight is 5, so x gives 5 % 3 = 2, hence 1, and y gives 5 / 3 =
    // 1, hence 0.5.
    return axis == 0 ? static_cast<float>(index % 3) * 0.5f : static_cast<float>(index / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    // Negative when the children overflow, so centred or end-aligned ones then start before the
    // padding.
    float surplus = OwnSize(axis) - (requiredSpaceWithoutPadding + PaddingTotal(axis));
    return PaddingStart(axis) + surplus * AlignmentOnAxis(axis);
}

float LayoutGroup::OwnSize(int axis) const { return AxisOf(transform().Size(), axis); }

void LayoutGroup::SetChildAlongAxis(GameObject& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, AxisOf(child.Transform().Size(), axis));
}

void LayoutGroup::SetChildAlongAxis(GameObject& child, int axis, float pos, float size) {
    RectTransform& rt = child.Transform();
    // Pin to the top-left corner; the size must survive the anchor change.
    Vec2 current = rt.Size();
    rt.SetAnchors({0, 1}, {0, 1});
    SetAxis(current, axis, size);
    // With both anchors on one point, sizeDelta equals the size.
    rt.sizeDelta = current;
    if (axis == 0)
        rt.anchoredPosition.x = pos + size * rt.pivot.x;
    else
        rt.anchoredPosition.y = -pos - size * (1 - rt.pivot.y);
}

}  // namespace engine
