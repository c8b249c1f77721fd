/*
 * Lays this rectangle over the target's by way of world space, since the two may have different
 * parents. Without a target or a parent it stays where it is.
 */
#include "game/presentation/FitToRect.h"

namespace zorvic {

void FitToRect::Fit() {
    engine::GameObject* other = target.Get();
    engine::GameObject* parent = gameObject()->Parent();
    if (!other || !parent) return;
    const auto corners = other->Transform().WorldCorners();
    const engine::Vec3 bl = parent->Transform().InverseTransformPoint({corners[0].x, corners[0].y, 0});
    const engine::Vec3 tr = parent->Transform().InverseTransformPoint({corners[2].x, corners[2].y, 0});
    engine::RectTransform& t = transform();
    const engine::Vec2 parentPivot = parent->Transform().pivot;
    // Anchored at the parent's pivot, so local and anchored positions agree.
    t.anchorMin = t.anchorMax = parentPivot;
    t.pivot = {0.5f, 0.5f};
    t.sizeDelta = {tr.x - bl.x, tr.y - bl.y};
    // The pivot is the centre, so the position is the midpoint: corners at x -100 and 300 give
    // width 400 and x 100.
    t.anchoredPosition = {(bl.x + tr.x) / 2, (bl.y + tr.y) / 2};
}

}  // namespace zorvic
