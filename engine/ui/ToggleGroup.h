#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Toggle;

// At most one of its toggles is on. Unless allowSwitchOff, one always is:
// the last one on cannot be turned off, and when the group starts with
// none on, its first toggle is turned on.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    // Turns every toggle off, even when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);
    // Turns the others off after `toggle` turned on.
    void NotifyToggleOn(Toggle* toggle, bool notify = true);

    void Start() override;
    void OnEnable() override;

private:
    friend class Toggle;
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    // On with no other toggle on.
    bool IsLastOn(const Toggle* toggle) const;
    // Restores "at most one on" and, unless allowed otherwise, "one on".
    void EnsureValidState();
    std::vector<Toggle*> Members() const;

    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace engine
