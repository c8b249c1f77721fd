/*
 * Runs click handlers and shrinks the button while it is held. OnPointerDown saves the resting
 * scale, and Release puts it back on pointer up or disable, whichever comes first.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroupChain.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Button::OnTap(GameObject* go, Action<>::Handler handler) {
    Button* button = go ? go->GetComponent<Button>() : nullptr;
    if (!button) return false;
    button->onClick += std::move(handler);
    return true;
}

bool Button::IsInteractable() const { return interactable && CanvasGroupChain::AllowsInteraction(*gameObject()); }

void Button::Awake() {
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Button::OnPointerClick(const PointerEvent& /*e*/) {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

void Button::OnPointerDown(const PointerEvent& /*e*/) {
    // A second press while held must not save the shrunken scale as the resting one.
    if (pressed_ || !IsInteractable()) return;
    pressed_ = true;
    restScale_ = transform().LocalScale();
    transform().SetLocalScale({restScale_.x * pressedScale, restScale_.y * pressedScale, restScale_.z});
}

void Button::OnPointerUp(const PointerEvent& /*e*/) { Release(); }

// A button hidden while held must not stay shrunk.
void Button::OnDisable() { Release(); }

// Does not ask whether the button is interactable, so one switched off during a press still
// regains its size.
void Button::Release() {
    if (!pressed_) return;
    pressed_ = false;
    transform().SetLocalScale(restScale_);
}

}  // namespace engine
