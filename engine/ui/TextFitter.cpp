#include "engine/ui/TextFitter.h"

#include "engine/core/Scene.h"
#include "engine/ui/ComponentOf.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

void Fit(Text& text) {
    const Vec2 preferred = text.PreferredSize();
    RectTransform& rt = text.transform();
    Vec2 size = rt.Size();
    if (text.fitWidth) size.x = preferred.x + 2 * text.padding.x;
    if (text.fitHeight) size.y = preferred.y + 2 * text.padding.y;
    rt.SetSize(size);
}

// Each text fits on its own, so the walk may skip hidden branches whole
// instead of asking every component of the scene where it hangs.
void FitActive(const GameObject& go) {
    if (!go.activeSelf()) return;
    for (const auto& c : go.Components())
        if (IsA<Text>(*c)) {
            auto* text = static_cast<Text*>(c.get());
            if (text->IsActiveAndEnabled() && (text->fitWidth || text->fitHeight)) Fit(*text);
        }
    for (size_t i = 0; i < go.ChildCount(); ++i) FitActive(*go.Child(i));
}

}  // namespace

void TextFitter::Apply(Scene& scene) {
    if (scene.Root()) FitActive(*scene.Root());
}

}  // namespace engine
