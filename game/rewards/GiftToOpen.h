#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
class BoxCollider2D;
}

namespace zorvic {

// One box of the gift popup: a body and a lid that a push knocks off.
class GiftToOpen : public engine::Component {
public:
    // Authored with the scene; the lid carries a Rigidbody2D.
    engine::GameObject* _box = nullptr;
    engine::GameObject* _lid = nullptr;
    // Gravity factor while the lid falls.
    float _FactFalling = 1.2f;
    // A lid that has not landed after this long (nothing below it) ends the
    // wait anyway, so the popup can never hang.
    float _LandingTimeout = 3.0f;

    engine::Button* Button() { LookUp(); return _button; }
    engine::CanvasGroup* Group() { LookUp(); return _group; }
    engine::Rigidbody2D* LidBody() const { return _lidBody; }

    // Lid back on the box, at rest; box fully opaque.
    void Reset();
    // Knocks the lid off with a force along direction, and waits for it to land.
    engine::Routine OpenRoutine(engine::Vec2 direction, float force);

    void Awake() override;

private:
    void LookUp();

    bool _lookedUp = false;
    engine::Button* _button = nullptr;
    engine::CanvasGroup* _group = nullptr;
    engine::Rigidbody2D* _lidBody = nullptr;
    engine::BoxCollider2D* _lidCollider = nullptr;
    engine::Vec3 _lidPosition;
    engine::Vec3 _lidRotation;
};

}  // namespace zorvic
