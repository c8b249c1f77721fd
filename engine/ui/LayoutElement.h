#pragma once
#include "engine/core/Component.h"

namespace engine {

// Overrides the sizes a layout group reads from its object. A negative
// value means "not set": the group then asks the object's own layout
// group, its Text, or takes its current size.
class LayoutElement : public Component {
public:
    // Left out of its parent's layout group (placed by hand).
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    // Share of the spare room the child takes, relative to its siblings.
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

}  // namespace engine
