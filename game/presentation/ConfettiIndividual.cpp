/*
 * Moves one piece of confetti from launch to removal. Awake picks a random angle, speed, scale,
 * spin and drag and starts the fade on the shared animations manager; Update then slows the piece,
 * moves it through Fly and destroys it when the fade is over. OnDestroy reports the end to
 * subscribers.
 */
#include "game/presentation/ConfettiIndividual.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/presentation/AnimationsManager.h"

namespace zorvic {

namespace {
constexpr float kFadeSeconds = 2.0f;
}

void ConfettiIndividual::Awake() {
    engine::RectTransform& t = transform();
    const engine::Vec3 e = t.LocalEulerAngles();
    t.SetLocalEulerAngles({e.x, e.y, e.z + static_cast<float>(engine::Random::Range(0, 380))});
    _velocity = static_cast<float>(engine::Random::Range(200, 1100));

    // Without an opacity group the piece would never finish its fade.
    _opacity = gameObject()->GetComponent<engine::CanvasGroup>();
    if (!_opacity) _opacity = gameObject()->AddComponent<engine::CanvasGroup>();
    if (AnimationsManager* animations = AnimationsManager::Instance())
        animations->AlphaLerpeGroup(kFadeSeconds, _opacity, 1.0f, 0.0f);

    t.SetLocalScale(t.LocalScale() * engine::Random::Range(0.8f, 1.4f));
    _angularVelocity = static_cast<float>(engine::Random::Range(-100, 100));
    _drag = 2.1f + engine::Random::Range(-0.3f, 0.4f);
}

void ConfettiIndividual::Update() {
    const float dt = engine::Time::deltaTime();
    // Dividing keeps the speed positive however long the frame: with a drag of 2, a frame of 0.5 s
    // halves it.
    _velocity = _velocity / (dt * _drag + 1.0f);
    // An exact comparison works because the fade finishes by writing exactly 0.
    if (_opacity->alpha == 0.0f) {
        gameObject()->Destroy();
        return;
    }
    Fly(dt);
}

void ConfettiIndividual::Fly(float dt) {
    engine::RectTransform& t = transform();
    engine::Vec3 p = t.Position();
    if (_velocity > 0.0f) {
        const float radians = t.WorldRotationZ() * std::numbers::pi_v<float> / 180.0f;
        // The piece's own up direction in world space: a rotation of 90 degrees gives (-1, 0).
        const engine::Vec3 up{-std::sin(radians), std::cos(radians), 0.0f};
        p = p + up * (_velocity * dt);
        const engine::Vec3 e = t.LocalEulerAngles();
        t.SetLocalEulerAngles({e.x, e.y, e.z + _angularVelocity * dt});
    }
    p.y -= fallSpeed * dt;
    t.SetPosition(p);
}

void ConfettiIndividual::OnDestroy() { ActionOnDestroy.Invoke(); }

}  // namespace zorvic
