#pragma once
#include <string>

namespace zorvic {

// The local-notification channel of the game and the reminder that a gift
// is ready again.
class MobileNotificationManager {
public:
    static constexpr const char* ChannelId = "Zorvic";
    static constexpr const char* ChannelName = "Default Channel";
    static constexpr const char* ChannelDescription = "Generic notifications";

    static void Initialize();
    static bool IsInitialized();
    // Due secondsInTheFuture from now, on the game's channel. Nothing is
    // scheduled while the player has switched notifications off in settings.
    static void Notification(const std::string& title, const std::string& text, double secondsInTheFuture);
};

}  // namespace zorvic
