// The local notification stand-in starting on a notifications.json of the last run.
// links: zorvic_sdk
#include "engine/platform/Storage.h"
#include "fuzz/Harness.h"
#include "sdk/notifications/DesktopNotificationService.h"

ZORVIC_FUZZ_HARNESS(Notifications, "sdk-notifications") {
    static const std::string path = [] {
        engine::Storage::SetDataDir(fuzz::ScratchDir());
        return fuzz::ScratchDir() + "/" + sdk::DesktopNotificationService::kFile;
    }();
    fuzz::WriteBytes(path, fuzz::Text(data, size));
    sdk::DesktopNotificationService service;
    (void)service.Schedule("title", "text", INT64_MAX, "daily");
}
