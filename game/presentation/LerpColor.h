#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"

namespace zorvic {

// Recolours one graphic over time; start the routine on this component.
class LerpColor : public engine::Component {
public:
    // Authored with the scene; the graphic on this object when left empty.
    engine::Graphic* _graphic = nullptr;

    // Clamped at the end colour; no final snap.
    engine::Routine ColorLerp(float time, engine::Color startColor, engine::Color endColor);

    void Awake() override;
};

}  // namespace zorvic
