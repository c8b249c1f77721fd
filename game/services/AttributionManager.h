#pragma once
#include "engine/core/Component.h"

namespace zorvic {

// Sends the game's milestones to the install-attribution service.
class AttributionManager : public engine::Component {
public:
    void Initialize();
    bool IsInitialized() const { return _initialized; }

private:
    bool _initialized = false;
};

}  // namespace zorvic
