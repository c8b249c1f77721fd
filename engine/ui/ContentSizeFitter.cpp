/*
 * Resizes the object on one axis to its measured minimum or preferred size.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutContext.h"

namespace engine {

void ContentSizeFitter::SetLayout(int axis, const LayoutContext& ctx) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    LayoutSizes s = ctx.SizesOf(*gameObject(), axis);
    // Starts from the current size so the other axis keeps its value.
    Vec2 size = transform().Size();
    SetAxis(size, axis, mode == FitMode::MinSize ? s.min : s.preferred);
    transform().SetSize(size);
}

}  // namespace engine
