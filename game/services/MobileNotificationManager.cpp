/*
 * Registers the game's notification channel and schedules local notifications on it, with times
 * given as a delay in seconds.
 */
#include "game/services/MobileNotificationManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "game/common/PreferenceKeys.h"
#include "sdk/Services.h"

namespace zorvic {
namespace {
bool gInitialized = false;
}

void MobileNotificationManager::Initialize() {
    sdk::Services::Notifications().RegisterChannel(ChannelId, ChannelName, ChannelDescription,
                                                   sdk::NotificationImportance::Default);
    // Set after the channel is registered; Notification itself does not check it.
    gInitialized = true;
    engine::Log::Info("MobileNotificationManager Initialize");
}

bool MobileNotificationManager::IsInitialized() { return gInitialized; }

void MobileNotificationManager::Notification(const std::string& title, const std::string& text,
                                             double secondsInTheFuture) {
    // A notification dropped here is not kept, so switching the setting on later does not bring it
    // back.
    if (!Prefs::GetBool(PrefKey::NotificationSettings)) return;
    // Rounded to whole milliseconds: 1.5 seconds adds 1500.
    const int64_t due = engine::Clock::UnixMs() + static_cast<int64_t>(std::llround(secondsInTheFuture * 1000));
    sdk::Services::Notifications().Schedule(title, text, due, ChannelId);
}

}  // namespace zorvic
