#include "game/services/MobileNotificationManager.h"

#include "engine/core/Log.h"

namespace zorvic {
namespace {
bool gInitialized = false;
}

void MobileNotificationManager::Initialize() {
    gInitialized = true;
    engine::Log::Info("MobileNotificationManager Initialize");
}

bool MobileNotificationManager::IsInitialized() { return gInitialized; }

}  // namespace zorvic
