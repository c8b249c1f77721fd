/*
 * Keeps its registered toggles exclusive by calling Set on them, and answers the question Set asks
 * before a toggle turns off. Toggles join and leave through Register and Unregister; on start and
 * on enabling, EnsureValidState repairs the selection.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

// A copy without dead handles, so callbacks that register or unregister toggles do not disturb a
// loop over it.
std::vector<Toggle*> ToggleGroup::Members() const {
    std::vector<Toggle*> out;
    for (auto& h : toggles_)
        if (Toggle* t = h.Get()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    auto members = Members();
    return std::any_of(members.begin(), members.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Members())
        if (t->isOn()) out.push_back(t);
    return out;
}

bool ToggleGroup::IsLastOn(const Toggle* toggle) const {
    for (Toggle* t : Members())
        if (t != toggle && t->isOn()) return false;
    return toggle->isOn();
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool allowed = allowSwitchOff;
    // Set refuses to turn off the last toggle that is on unless this flag is set.
    allowSwitchOff = true;
    for (Toggle* t : Members()) t->Set(false, notify);
    allowSwitchOff = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    for (Toggle* t : Members())
        if (t != toggle) t->Set(false, notify);
}

void ToggleGroup::Start() { EnsureValidState(); }
void ToggleGroup::OnEnable() { EnsureValidState(); }

void ToggleGroup::EnsureValidState() {
    auto members = Members();
    if (members.empty()) return;
    auto on = ActiveToggles();
    if (on.empty()) {
        if (!allowSwitchOff) members.front()->SetIsOn(true);
        return;
    }
    // The earliest registered toggle that is on wins; the others go off with notification.
    NotifyToggleOn(on.front());
}

void ToggleGroup::Register(Toggle* toggle) {
    if (std::none_of(toggles_.begin(), toggles_.end(), [toggle](auto& h) { return h.Get() == toggle; }))
        toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](auto& h) { return !h || h.Get() == toggle; });
}

}  // namespace engine
