/*
 * Fades a graphic between two colours by handing a small callback to Interpolation, which does the
 * timing.
 */
#include "game/presentation/LerpColor.h"

#include "engine/core/GameObject.h"
#include "game/presentation/Interpolation.h"

namespace zorvic {

void LerpColor::Awake() {
    if (!_graphic) _graphic = gameObject()->GetComponent<engine::Graphic>();
}

engine::Routine LerpColor::ColorLerp(float time, engine::Color startColor, engine::Color endColor) {
    // A handle, not the raw pointer, lets the callback notice a destroyed graphic and stop the
    // run.
    engine::Handle<engine::Graphic> graphic(_graphic);
    Interpolation::Apply apply = [graphic, startColor, endColor](float f) {
        if (!graphic) return false;
        // The last f can pass 1, for instance 1.02.
        graphic->color = engine::Lerp(startColor, endColor, engine::Clamp01(f));
        return true;
    };
    co_await Interpolation::Run(time, std::move(apply));
}

}  // namespace zorvic
