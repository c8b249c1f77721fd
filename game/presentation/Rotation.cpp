/*
 * Adds a step to the local Euler angles on each chosen axis every frame, with the enabled flag as
 * the on/off switch.
 */
#include "game/presentation/Rotation.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"

namespace zorvic {

void Rotation::Activate(float speed) {
    Speed = speed;
    SetEnabled(true);
}

void Rotation::UnActivate() { SetEnabled(false); }

void Rotation::Update() {
    // At 90 degrees per second a 0.02 s frame turns 1.8 degrees, or -1.8 with Reverse.
    const float step = Speed * engine::Time::deltaTime() * (Reverse ? -1.0f : 1.0f);
    const engine::Vec3 e = transform().LocalEulerAngles();
    transform().SetLocalEulerAngles({e.x + (X ? step : 0.0f), e.y + (Y ? step : 0.0f), e.z + (Z ? step : 0.0f)});
}

}  // namespace zorvic
