#pragma once
#include <vector>

#include "sdk/notifications/INotificationService.h"

namespace sdk {

// Keeps channels and scheduled notifications in notifications.json in the
// data folder, as the system would keep them across runs, and logs them.
// Notifications already due when a run starts are dropped as delivered.
class DesktopNotificationService : public INotificationService {
public:
    static constexpr const char* kFile = "notifications.json";

    DesktopNotificationService();

    void RegisterChannel(const std::string& id, const std::string& name, const std::string& description,
                         NotificationImportance importance) override;
    int Schedule(const std::string& title, const std::string& text, int64_t fireTimeUnixMs,
                 const std::string& channelId) override;
    void CancelAll() override;

    const std::vector<NotificationChannel>& Channels() const { return channels_; }
    const std::vector<ScheduledNotification>& Pending() const { return pending_; }

private:
    void Load();
    void DropDelivered();
    void Save() const;
    const NotificationChannel* FindChannel(const std::string& id) const;

    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> pending_;
    int nextId_ = 1;
};

}  // namespace sdk
