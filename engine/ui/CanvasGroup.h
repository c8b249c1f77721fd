#pragma once
#include "engine/core/Component.h"

namespace engine {

// Opacity and interaction switch for a whole subtree: alpha multiplies
// down the tree; interactable false disables buttons below; blocksRaycasts
// false lets the pointer pass through.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // When set, groups above this one are not consulted.
    bool ignoreParentGroups = false;
};

}  // namespace engine
