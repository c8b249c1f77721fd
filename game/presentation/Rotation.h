#pragma once
#include "engine/core/Component.h"

namespace zorvic {

// A constant spin about the object's own axes while enabled.
class Rotation : public engine::Component {
public:
    float Speed = 0.0f;  // degrees per second
    bool X = false;
    bool Y = false;
    bool Z = true;
    bool Reverse = false;

    void Activate(float speed);
    void UnActivate();

    void Update() override;
};

}  // namespace zorvic
