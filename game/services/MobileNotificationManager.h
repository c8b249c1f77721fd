#pragma once

namespace zorvic {

// The local-notification channel of the daily gift.
class MobileNotificationManager {
public:
    static void Initialize();
    static bool IsInitialized();
};

}  // namespace zorvic
