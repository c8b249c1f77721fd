#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace sdk {

enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string text;
    int64_t fireTimeUnixMs = 0;
    std::string channelId;
};

// Local notifications shown by the system at a set time.
class INotificationService {
public:
    virtual ~INotificationService() = default;
    virtual void RegisterChannel(const std::string& id, const std::string& name, const std::string& description,
                                 NotificationImportance importance) = 0;
    // The new notification's id, or -1 when it cannot be scheduled.
    virtual int Schedule(const std::string& title, const std::string& text, int64_t fireTimeUnixMs,
                         const std::string& channelId) = 0;
    virtual void CancelAll() = 0;
    // Called once a frame: hands what came due to the system.
    virtual void Poll() {}
    // Notifications the system could not show (due while the game was
    // closed, or no notification service on the desktop), for the game to
    // show itself; each is handed out once.
    virtual std::vector<ScheduledNotification> TakeUndelivered() { return {}; }
};

}  // namespace sdk
