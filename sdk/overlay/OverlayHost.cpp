#include "sdk/overlay/OverlayHost.h"

#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"

namespace sdk {
namespace {

// Removal waits for the end of the frame; switching off at once keeps a
// dismissed view from updating or drawing meanwhile.
void Dismiss(engine::GameObject* object) {
    object->SetActive(false);
    object->Destroy();
}

}  // namespace

OverlayHost::~OverlayHost() {
    // The views' callbacks point at the service being torn down.
    if (engine::GameObject* root = root_.Get()) Dismiss(root);
}

engine::GameObject* OverlayHost::EnsureRoot() {
    engine::Scene* scene = engine::Scene::Current();
    if (!scene) return nullptr;
    engine::GameObject* root = root_.Get();
    if (!root || root->scene() != scene) {
        root = scene->CreateObject(name_, scene->Canvas());
        root->Transform().Stretch();
        auto* group = root->AddComponent<engine::CanvasGroup>();
        group->blocksRaycasts = true;
        root_ = root;
    }
    return root;
}

engine::GameObject* OverlayHost::Open() {
    engine::GameObject* root = EnsureRoot();
    if (!root) return nullptr;
    if (engine::GameObject* old = content_.Get()) Dismiss(old);
    root->SetActive(true);
    root->SetAsLastSibling();
    engine::GameObject* content = root->CreateChild("Content");
    content->Transform().Stretch();
    content_ = content;
    return content;
}

void OverlayHost::Close() {
    if (engine::GameObject* content = content_.Get()) Dismiss(content);
    content_.Reset();
    if (engine::GameObject* root = root_.Get()) root->SetActive(false);
}

void OverlayHost::SetVisible(bool visible) {
    engine::GameObject* root = root_.Get();
    if (!root || !IsOpen()) return;
    root->SetActive(visible);
    if (visible) Raise();
}

void OverlayHost::Raise() {
    if (engine::GameObject* root = root_.Get(); root && IsOpen()) root->SetAsLastSibling();
}

}  // namespace sdk
