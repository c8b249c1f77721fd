/*
 * Searches an object tree depth first for the frontmost object under a point. HitTest starts the
 * recursion in Visit, which drops inactive or clipped branches, updates the blocked state from the
 * groups, then tries the children before the object itself. The first hit returned is therefore
 * the one drawn on top.
 */
#include "engine/input/Raycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace engine {
namespace {

// Whether the groups above let the pointer reach this object; a group that
// ignores its parents starts over.
bool BlocksAfter(const GameObject& go, bool blockedAbove) {
    for (auto& c : go.Components()) {
        auto* group = dynamic_cast<const CanvasGroup*>(c.get());
        if (!group || !group->enabled()) continue;
        // The first enabled group decides. Under a blocked parent, a group with ignoreParentGroups
        // and blocksRaycasts both true yields false, so its subtree can be hit again.
        return group->ignoreParentGroups ? !group->blocksRaycasts : (blockedAbove || !group->blocksRaycasts);
    }
    return blockedAbove;
}

bool ClipsOut(const GameObject& go, Vec2 world) {
    for (auto& c : go.Components()) {
        auto* mask = dynamic_cast<const RectMask2D*>(c.get());
        if (mask && mask->enabled() && !go.Transform().ContainsWorldPoint(world)) return true;
    }
    return false;
}

bool IsTargetAt(const GameObject& go, Vec2 world) {
    for (auto& c : go.Components()) {
        auto* g = dynamic_cast<const Graphic*>(c.get());
        if (g && g->raycastTarget && g->IsActiveAndEnabled() && go.Transform().ContainsWorldPoint(world)) return true;
    }
    return false;
}

GameObject* Visit(GameObject* go, Vec2 world, bool blockedAbove) {
    if (!go->activeSelf() || ClipsOut(*go, world)) return nullptr;
    bool blocked = BlocksAfter(*go, blockedAbove);
    for (size_t i = go->ChildCount(); i-- > 0;)
        if (GameObject* hit = Visit(go->Child(i), world, blocked)) return hit;
    // Tested after the children, not before: a group further down may ignore its parents and be
    // hit although this object is blocked.
    return (!blocked && IsTargetAt(*go, world)) ? go : nullptr;
}

}  // namespace

GameObject* Raycaster::HitTest(GameObject* root, Vec2 world) {
    if (!root || !root->activeInHierarchy()) return nullptr;
    return Visit(root, world, false);
}

}  // namespace engine
