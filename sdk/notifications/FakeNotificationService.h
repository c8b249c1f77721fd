/*
 * Stores calls in public lists that a test can inspect, without a file or a clock. Poll and
 * TakeUndelivered keep the interface's defaults, so nothing comes due.
 */
#pragma once
#include <vector>

#include "sdk/notifications/INotificationService.h"

namespace sdk {

// Records channels and notifications; CancelAll empties the list.
class FakeNotificationService : public INotificationService {
public:
    void RegisterChannel(const std::string& id, const std::string& name, const std::string& description,
                         NotificationImportance importance) override {
        // Unlike the desktop service, registering an id twice leaves two entries.
        channels.push_back({id, name, description, importance});
    }
    int Schedule(const std::string& title, const std::string& text, int64_t fireTimeUnixMs,
                 const std::string& channelId) override {
        // The channel id is not checked, so scheduling always succeeds.
        scheduled.push_back({nextId, title, text, fireTimeUnixMs, channelId});
        return nextId++;
    }
    void CancelAll() override {
        ++cancelAllCalls;
        scheduled.clear();
    }

    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
    int cancelAllCalls = 0;
    int nextId = 1;
};

}  // namespace sdk
