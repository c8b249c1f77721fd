#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace zorvic {

// A visual shake: swings the object about its depth axis to +angle, -angle,
// ... then back to rest, one swing per _timeForOneVibration, and switches
// itself off. Activate(3, t, a) makes four swings: +a, -a, +a, 0.
class Vibrate : public engine::Component {
public:
    // Authored with the scene, replaced by Activate.
    float _timeForOneVibration = 0.08f;
    float _angle = 8.0f;
    int _howManyVibration = 3;

    void Activate(int count, float timeByVibration, float angle);

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    engine::Routine Swing(engine::Vec3 target);

    int _count = 0;
    bool lerpInProgress = false;
    float _targetAngle = 0.0f;
};

}  // namespace zorvic
