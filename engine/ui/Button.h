#pragma once
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/PointerHandlers.h"

namespace engine {

class GameObject;
class Graphic;

// A tap target. onClick runs on a tap while the button is interactable and
// no CanvasGroup above it says otherwise. While pressed, the button scales
// down a touch (press feedback) and returns to its scale on release.
class Button : public Component, public IPointerClickHandler, public IPointerDownHandler {
public:
    Action<> onClick;
    bool interactable = true;
    // The graphic that shows the button; defaults to the Graphic on the
    // same object.
    Graphic* targetGraphic = nullptr;
    float pressedScale = 0.95f;

    // Adds a tap handler to the Button on `go`; false when there is none.
    static bool OnTap(GameObject* go, Action<>::Handler handler);

    // Interactable here and in every CanvasGroup above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }

    void OnPointerClick(const PointerEvent& e) override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void Awake() override;
    void OnDisable() override;

private:
    void Release();

    bool pressed_ = false;
    Vec3 restScale_{1, 1, 1};
};

}  // namespace engine
