#pragma once
#include "engine/core/Component.h"

namespace zorvic {

// Scales its object down, never up, so that it fits inside its parent with
// a margin on every side: a tall panel stays whole on a short screen.
class ShrinkToFit : public engine::Component {
public:
    float margin = 0;

    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }
    void Fit();
};

}  // namespace zorvic
