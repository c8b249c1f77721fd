/*
 * Tells how much room an object asks for along an axis, 0 being the width and 1 the height. Sizes
 * stored by SetComputed stand in for the object's own text or rectangle size, so they must be
 * stored before SizesOf is asked; an enabled LayoutElement then overrides them value by value.
 */
#include "engine/ui/LayoutContext.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/ComponentOf.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

float OwnPreferred(const GameObject& go, int axis) {
    const Text* text = ComponentOf<Text>(go);
    // With the fit flag of this axis set, the object's current size counts instead of the text's
    // measure.
    bool fitsItself = text && (axis == 0 ? text->fitWidth : text->fitHeight);
    if (text && text->enabled() && !fitsItself) return AxisOf(text->PreferredSize(), axis);
    return AxisOf(go.Transform().Size(), axis);
}

// A negative LayoutElement value leaves the fallback in place.
void Override(float& value, float element) {
    if (element >= 0) value = element;
}

}  // namespace

void LayoutContext::SetComputed(const GameObject& go, int axis, LayoutSizes sizes) {
    Entry& e = computed_[&go];
    e.sizes[axis] = sizes;
    // Marked per axis, so an entry that holds only a width is not read as a height.
    e.set[axis] = true;
}

LayoutSizes LayoutContext::Computed(const GameObject& go, int axis) const {
    auto it = computed_.find(&go);
    return (it != computed_.end() && it->second.set[axis]) ? it->second.sizes[axis] : LayoutSizes{};
}

LayoutSizes LayoutContext::SizesOf(const GameObject& go, int axis) const {
    LayoutSizes s;
    auto it = computed_.find(&go);
    if (it != computed_.end() && it->second.set[axis])
        s = it->second.sizes[axis];
    else
        s.preferred = OwnPreferred(go, axis);
    const LayoutElement* le = ComponentOf<LayoutElement>(go);
    if (le && le->enabled()) {
        Override(s.min, axis == 0 ? le->minWidth : le->minHeight);
        Override(s.preferred, axis == 0 ? le->preferredWidth : le->preferredHeight);
        Override(s.flexible, axis == 0 ? le->flexibleWidth : le->flexibleHeight);
    }
    // Comes last, as an override can lift min above preferred: min 80 with preferred 50 gives 80.
    s.preferred = std::max(s.min, s.preferred);
    return s;
}

}  // namespace engine
