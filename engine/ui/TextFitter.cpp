#include "engine/ui/TextFitter.h"

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

namespace engine {

void TextFitter::Apply(Scene& scene) {
    for (Text* text : scene.FindObjectsOfType<Text>()) {
        if (!text->enabled() || (!text->fitWidth && !text->fitHeight)) continue;
        const Vec2 preferred = text->PreferredSize();
        RectTransform& rt = text->transform();
        Vec2 size = rt.Size();
        if (text->fitWidth) size.x = preferred.x + 2 * text->padding.x;
        if (text->fitHeight) size.y = preferred.y + 2 * text->padding.y;
        rt.SetSize(size);
    }
}

}  // namespace engine
