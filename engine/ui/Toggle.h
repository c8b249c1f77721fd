#pragma once
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/PointerHandlers.h"

namespace engine {

class Graphic;
class ToggleGroup;

// An on/off switch flipped by a tap. In a group, turning one on turns the
// others off, and the group may forbid turning the last one off.
class Toggle : public Component, public IPointerClickHandler {
public:
    bool interactable = true;
    // Enabled while the toggle is on (a check mark, a selection frame).
    Graphic* graphic = nullptr;
    // Runs when the state changes, with the new state.
    Action<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);

    // Interactable here and in every CanvasGroup above.
    bool IsInteractable() const;

    void OnPointerClick(const PointerEvent& e) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowState();

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

}  // namespace engine
