/*
 * Plays a shake as a chain of timed swings about z. Update starts the next swing when none is
 * running, and each finished swing flips the target's sign and raises the count that decides when
 * to return to rest and when to switch off.
 */
#include "game/presentation/Vibrate.h"

#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "game/presentation/Interpolation.h"

namespace zorvic {

namespace {

// The signed shortest turn from one angle to another, in (-180, 180].
float DeltaAngle(float from, float to) {
    // fmod leaves a value between -360 and 360, so one correction is enough: from 352 to 8 gives
    // -344, then +16.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace

void Vibrate::Activate(int count, float timeByVibration, float angle) {
    _howManyVibration = count;
    _timeForOneVibration = timeByVibration;
    _angle = angle;
    SetEnabled(true);
}

void Vibrate::OnEnable() {
    _count = 0;
    _targetAngle = _angle;
    // A swing cut short by a disable never finished; don't wait for it.
    lerpInProgress = false;
}

void Vibrate::Start() { _targetAngle = _angle; }

void Vibrate::Update() {
    if (lerpInProgress) return;
    if (_count > _howManyVibration) {
        SetEnabled(false);
        return;
    }
    const engine::Vec3 e = transform().LocalEulerAngles();
    // With three vibrations, counts 0 to 2 swing to the angle, count 3 goes to zero, and count 4
    // disables the component.
    const bool backToRest = _count != 0 && _count == _howManyVibration;
    StartRoutine(Swing({e.x, e.y, backToRest ? 0.0f : _targetAngle}));
}

engine::Routine Vibrate::Swing(engine::Vec3 target) {
    lerpInProgress = true;
    const engine::Vec3 from = transform().LocalEulerAngles();
    const engine::Vec3 turn{DeltaAngle(from.x, target.x), DeltaAngle(from.y, target.y), DeltaAngle(from.z, target.z)};
    const double start = engine::Time::Now();
    for (float f = Interpolation::Fraction(start, _timeForOneVibration); f < 1.0f;
         f = Interpolation::Fraction(start, _timeForOneVibration)) {
        transform().SetLocalEulerAngles(from + turn * f);
        co_await engine::NextFrame{};
    }
    // The loop exits before applying a full fraction, so the exact target is set here and no error
    // builds up between swings.
    transform().SetLocalEulerAngles(target);
    _targetAngle = -_targetAngle;
    ++_count;
    lerpInProgress = false;
}

}  // namespace zorvic
