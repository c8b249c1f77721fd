/*
 * Checks how the desktop notification service numbers its notifications and hands over those that
 * no notifier delivered. State passes from one service object to the next through a file in a
 * temporary data folder, so building a second object stands for restarting the game. Time comes
 * from a test clock that moves only when a test advances it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "SdkTestSupport.h"
#include "engine/platform/Clock.h"
#include "sdk/notifications/DesktopNotificationService.h"

namespace {

class DesktopNotificationTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Clock::UseTestClock(1767225600000); }
    void TearDown() override { engine::Clock::UseSystemClock(); }
    sdktest::TempDataDir dir;
};

// Ids wrap from the int maximum to 1 instead of overflowing, and skip the
// ids of notifications still pending.
TEST_F(DesktopNotificationTest, IdsWrapAtTheIntMaximum) {
    const int64_t later = engine::Clock::UnixMs() + 3600'000;
    // Must be written before the service is built, so that the service starts from it. Id 2 is
    // occupied by "old": the ids given are INT_MAX, then 1, then 3.
    std::ofstream(dir.File(sdk::DesktopNotificationService::kFile))
        << R"({"next_id": )" << INT_MAX << R"(, "channels": [{"id": "Zorvic"}], "scheduled": [)"
        << R"({"id": 2, "title": "old", "fire_time_unix_ms": )" << later << R"(}]})";
    sdk::DesktopNotificationService service;
    EXPECT_EQ(service.Schedule("a", "b", later, "Zorvic"), INT_MAX);
    EXPECT_EQ(service.Schedule("c", "d", later, "Zorvic"), 1);
    // The numbering has to survive a restart for this one to continue at 3.
    sdk::DesktopNotificationService reloaded;
    EXPECT_EQ(reloaded.Schedule("e", "f", later, "Zorvic"), 3);
}

// Due while the game was closed, or with no desktop service: the game shows it, once.
TEST_F(DesktopNotificationTest, UndeliveredNotificationsGoToTheGameOnce) {
    {
        sdk::DesktopNotificationService service;
        service.RegisterChannel("Zorvic", "Default Channel", "Generic notifications",
                                sdk::NotificationImportance::Default);
        service.Schedule("Gift", "Ready", engine::Clock::UnixMs() + 60'000, "Zorvic");
        service.Schedule("Later", "Not yet", engine::Clock::UnixMs() + 3600'000, "Zorvic");
    }
    // In seconds: 120 is past the 60 s of "Gift" and short of the 3600 s of "Later".
    engine::Clock::Advance(120);
    sdk::DesktopNotificationService service;
    // Names a program that does not exist, so delivery fails and the notification falls to the
    // game.
    service.notifier = "zorvic-no-such-notifier";
    std::vector<sdk::ScheduledNotification> shown = service.TakeUndelivered();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Gift");
    EXPECT_TRUE(service.TakeUndelivered().empty());
    engine::Clock::Advance(3600);
    // Now 3720 s have passed, and "Later" comes due while the service is running.
    service.Poll();
    shown = service.TakeUndelivered();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Later");
    EXPECT_TRUE(service.Pending().empty());
}

}  // namespace
