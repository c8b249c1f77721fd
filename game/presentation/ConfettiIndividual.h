#pragma once
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"

namespace zorvic {

// One confetti piece: shot along its own "up" at a random speed that drag
// eats away, spinning, while a 2 s fade runs; gone once fully transparent.
class ConfettiIndividual : public engine::Component {
public:
    // Run when the piece is destroyed.
    engine::Action<> ActionOnDestroy;
    // Authored with the template: a steady sink (world units per second)
    // so the burst settles like falling paper. 0 keeps the pure burst.
    float fallSpeed = 0.0f;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Fly(float dt);

    float _velocity = 0.0f;
    float _drag = 0.0f;
    float _angularVelocity = 0.0f;
    engine::CanvasGroup* _opacity = nullptr;
};

}  // namespace zorvic
