#pragma once
#include "engine/core/Component.h"
#include "engine/core/RectTransform.h"

namespace zorvic {

// Keeps its rectangle on the screen's safe area (away from notches and
// rounded corners), following changes such as a window resize.
class SafeArea : public engine::Component {
public:
    void OnEnable() override { Apply(); }
    void Update() override { Apply(); }

private:
    void Apply();
    engine::Rect _applied{-1, -1, -1, -1};
    int _width = 0, _height = 0;
};

}  // namespace zorvic
