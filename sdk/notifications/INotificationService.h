#pragma once
#include <cstdint>
#include <string>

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
};

}  // namespace sdk
