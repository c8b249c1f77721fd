/*
 * Runs the layout pass over the scene's canvas. It gathers enabled groups and fitters into one
 * parent-first list, then walks that list backwards to measure and forwards to place, once per
 * axis. The LayoutContext carries the measured sizes from the first walk to the second and lasts
 * for a single pass.
 */
#include "engine/ui/LayoutSystem.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/ComponentOf.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutContext.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/TextFitter.h"

namespace engine {
namespace {

struct Node {
    LayoutGroup* group = nullptr;
    ContentSizeFitter* fitter = nullptr;
};

template <class T>
T* EnabledOn(const GameObject& go) {
    T* c = ComponentOf<T>(go);
    return (c && c->enabled()) ? c : nullptr;
}

// Parents before children, active objects only.
void Collect(GameObject* go, std::vector<Node>& out) {
    if (!go->activeSelf()) return;
    Node n{EnabledOn<LayoutGroup>(*go), EnabledOn<ContentSizeFitter>(*go)};
    if (n.group || n.fitter) out.push_back(n);
    for (size_t i = 0; i < go->ChildCount(); ++i) Collect(go->Child(i), out);
}

}  // namespace

void LayoutSystem::Install(Scene& scene) {
    Scene* s = &scene;
    // The lambda holds a plain pointer, so it must not run once the scene is gone.
    scene.AddSystem(kOrder, [s] { Apply(*s); });
}

void LayoutSystem::Apply(Scene& scene) {
    // Fitted texts first: the groups read their sizes.
    TextFitter::Apply(scene);
    std::vector<Node> nodes;
    if (scene.Canvas()->activeInHierarchy()) Collect(scene.Canvas(), nodes);
    LayoutContext ctx;
    // All widths are placed before heights are measured, since a wrapped text's height depends on
    // its width.
    for (int axis = 0; axis < 2; ++axis) {
        // Innermost first: a group's size depends on its children's.
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            if (it->group) it->group->CalculateLayoutInput(axis, ctx);
        for (Node& n : nodes) {
            // The fitter goes first because the group places its children within its own current
            // size.
            if (n.fitter) n.fitter->SetLayout(axis, ctx);
            if (n.group) n.group->SetLayout(axis, ctx);
        }
    }
}

}  // namespace engine
