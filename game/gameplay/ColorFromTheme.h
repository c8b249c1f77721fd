#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace zorvic {

// Paints a widget in the theme colour of what is being played, each time
// it becomes active.
class ColorFromTheme : public engine::Component {
public:
    // Authored with the scene; the graphic on this object when left empty.
    engine::Graphic* _graphic = nullptr;

    void Awake() override;
    void OnEnable() override;
};

}  // namespace zorvic
