#pragma once
#include "engine/core/Component.h"

namespace engine {

class LayoutContext;

// Sizes its own object to what its content asks for (the min or preferred
// size of its layout group or Text), around its pivot. Scroll content uses
// it so the content grows with its rows.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout(int axis, const LayoutContext& ctx);
};

}  // namespace engine
