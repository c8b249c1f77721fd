/*
 * Holds one on/off state and sends taps and setters through Set, which checks whether the group
 * forbids the change, stores the state, has the group turn the others off, then updates the
 * graphic and reports. OnEnable and OnDisable join and leave the group.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroupChain.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

bool Toggle::IsInteractable() const { return interactable && CanvasGroupChain::AllowsInteraction(*gameObject()); }

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Unregister(this);
    group_ = Handle<ToggleGroup>(group);
    if (!group || !IsActiveAndEnabled()) return;
    group->Register(this);
    if (isOn_) group->NotifyToggleOn(this);
}

void Toggle::OnPointerClick(const PointerEvent& /*e*/) {
    if (IsActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group_.Get()) {
        // Registration comes first: the group must count this toggle as on, or it would refuse to
        // turn off the one that was on before.
        g->Register(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
    ShowState();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->Unregister(this);
}

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    ToggleGroup* g = group_.Get();
    bool grouped = g && g->IsActiveAndEnabled() && IsActiveAndEnabled();
    // The group keeps its last toggle on; nothing changed, so nothing is reported.
    if (grouped && !value && !g->allowSwitchOff && g->IsLastOn(this)) return;
    isOn_ = value;
    // isOn_ is already true here, so IsLastOn is false for the others and they may turn off; their
    // callbacks run before this one's.
    if (grouped && isOn_) g->NotifyToggleOn(this, notify);
    ShowState();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowState() {
    if (graphic) graphic->SetEnabled(isOn_);
}

}  // namespace engine
