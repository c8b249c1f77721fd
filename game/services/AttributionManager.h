#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/services/AttributionSetting.h"
#include "sdk/attribution/IAttributionService.h"

namespace zorvic {

// Reports the game's milestones to the install-attribution service, from
// handlers subscribed to the events of their owners.
class AttributionManager : public engine::Component {
public:
    // Authored with the scene.
    AttributionSetting _Setting;
    std::string _AppToken;
    sdk::AttributionEnvironment _Environment = sdk::AttributionEnvironment::Sandbox;

    // Subscribes every handler, once per run.
    void Initialize();
    bool IsInitialized() const { return _initialized; }

    // Starts the service with the authored app token.
    void Awake() override;

private:
    bool _initialized = false;
};

}  // namespace zorvic
