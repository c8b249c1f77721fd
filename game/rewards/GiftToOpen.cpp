#include "game/rewards/GiftToOpen.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"

namespace zorvic {

void GiftToOpen::Awake() { LookUp(); }

// Also from Reset: the popup resets its boxes when it first shows, which
// may come before the boxes' own Awake.
void GiftToOpen::LookUp() {
    if (_lookedUp) return;
    _lookedUp = true;
    _button = gameObject()->GetComponent<engine::Button>();
    _group = gameObject()->GetComponent<engine::CanvasGroup>();
    if (_lid) {
        _lidBody = _lid->GetComponent<engine::Rigidbody2D>();
        _lidCollider = _lid->GetComponent<engine::BoxCollider2D>();
        _lidPosition = _lid->Transform().LocalPosition();
        _lidRotation = _lid->Transform().LocalEulerAngles();
    }
}

void GiftToOpen::Reset() {
    LookUp();
    if (_lidBody) _lidBody->SetBodyType(engine::RigidbodyType2D::Static);
    // A lid at rest on its box is no obstacle for a flying one.
    if (_lidCollider) _lidCollider->SetEnabled(false);
    if (_lid) {
        _lid->Transform().SetLocalPosition(_lidPosition);
        _lid->Transform().SetLocalEulerAngles(_lidRotation);
    }
    if (_group) _group->alpha = 1;
}

engine::Routine GiftToOpen::OpenRoutine(engine::Vec2 direction, float force) {
    engine::Rigidbody2D* lid = _lidBody;
    if (!lid) co_return;
    const double deadline = engine::Time::Now() + _LandingTimeout;
    if (_lidCollider) _lidCollider->SetEnabled(true);
    lid->SetBodyType(engine::RigidbodyType2D::Dynamic);
    lid->AddForce(direction * force, engine::ForceMode2D::Force);
    co_await engine::NextFrame{};
    co_await engine::WaitUntil([lid, deadline] { return lid->velocity().y < 0 || engine::Time::Now() >= deadline; });
    const float factor = _FactFalling;
    lid->SetGravityScale(lid->gravityScale() * factor);
    co_await engine::WaitUntil(
        [lid, deadline] { return std::fabs(lid->velocity().y) < 0.1f || engine::Time::Now() >= deadline; });
    lid->SetGravityScale(lid->gravityScale() / factor);
}

}  // namespace zorvic
