#include "game/services/AttributionManager.h"

#include "engine/core/Log.h"

namespace zorvic {

void AttributionManager::Initialize() {
    _initialized = true;
    engine::Log::Info("AttributionManager Initialize");
}

}  // namespace zorvic
