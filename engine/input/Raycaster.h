#pragma once
#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Finds what the pointer is over.
class Raycaster {
public:
    // The object of the topmost raycast target under the point, walking the
    // tree under `root` in reverse draw order (a later child is drawn above
    // its earlier siblings and their subtrees, a child above its parent).
    // Only active objects and enabled Graphics with raycastTarget count;
    // a CanvasGroup with blocksRaycasts false lets the pointer through its
    // subtree and a RectMask2D clips it. Null when nothing is hit.
    static GameObject* HitTest(GameObject* root, Vec2 world);
};

}  // namespace engine
