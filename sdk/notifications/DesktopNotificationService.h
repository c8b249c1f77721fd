#pragma once
#include <vector>

#include "sdk/notifications/INotificationService.h"

namespace sdk {

// Keeps channels and scheduled notifications in notifications.json in the
// data folder, as the system would keep them across runs, and logs them.
// A notification coming due while the game runs goes to the desktop's
// notification service (notify-send) when there is one; those due while
// the game was closed, or with no such service, are handed to the game to
// show as a toast.
class DesktopNotificationService : public INotificationService {
public:
    static constexpr const char* kFile = "notifications.json";

    DesktopNotificationService();

    void RegisterChannel(const std::string& id, const std::string& name, const std::string& description,
                         NotificationImportance importance) override;
    int Schedule(const std::string& title, const std::string& text, int64_t fireTimeUnixMs,
                 const std::string& channelId) override;
    void CancelAll() override;
    void Poll() override;
    std::vector<ScheduledNotification> TakeUndelivered() override;

    // The program that shows a desktop notification; tests point it elsewhere.
    std::string notifier = "notify-send";

    const std::vector<NotificationChannel>& Channels() const { return channels_; }
    const std::vector<ScheduledNotification>& Pending() const { return pending_; }

private:
    void Load();
    // Moves the due notifications out of the pending list; true when any was.
    bool TakeDue(std::vector<ScheduledNotification>& due);
    int NextId();
    void Save() const;
    const NotificationChannel* FindChannel(const std::string& id) const;

    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> pending_;
    std::vector<ScheduledNotification> undelivered_;
    int nextId_ = 1;
};

}  // namespace sdk
