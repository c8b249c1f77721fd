#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/render/TextLayout.h"

namespace engine {

Vec2 Text::PreferredSize() const {
    // A width that follows the text cannot also wrap it.
    const bool wrapNow = wrap && !fitWidth && gameObject() != nullptr;
    TextLayoutParams params = TextLayoutParams::Of(*this, {wrapNow ? transform().Size().x : 0, 0});
    params.wrap = wrapNow;
    params.autoSize = false;
    // The size does not depend on alignment; one cache entry serves all.
    params.alignment = TextAlign::TopLeft;
    return TextLayout::Build(params)->size;
}

}  // namespace engine
