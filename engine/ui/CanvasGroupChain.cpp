/*
 * Walks from the object itself up through its parents until an enabled group decides.
 */
#include "engine/ui/CanvasGroupChain.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool CanvasGroupChain::AllowsInteraction(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->Parent()) {
        for (auto& c : g->Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!group || !group->enabled()) continue;
            // Checked before ignoreParentGroups, so a group that ends the walk can still refuse
            // interaction.
            if (!group->interactable) return false;
            if (group->ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace engine
