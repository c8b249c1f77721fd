/*
 * Checks what the desktop notification and attribution services keep on disk. Notifications and
 * channels are written by one service object and read back by the next, as across a restart, while
 * attribution events are appended to a log that the test parses. The test clock is fixed, so due
 * times can be set relative to its start.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "SdkTestSupport.h"
#include "engine/platform/Clock.h"
#include "sdk/attribution/DesktopAttributionService.h"
#include "sdk/notifications/DesktopNotificationService.h"

using namespace sdk;

namespace {

class DesktopRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Clock::UseTestClock(kStartMs); }
    void TearDown() override { engine::Clock::UseSystemClock(); }

    static constexpr int64_t kStartMs = 1'700'000'000'000;
    sdktest::SceneDriver driver;
    sdktest::TempDataDir data;
};

TEST_F(DesktopRecordsTest, NotificationsAreKeptUntilTheyComeDue) {
    {
        DesktopNotificationService notifications;
        notifications.RegisterChannel("Zorvic", "Default Channel", "Generic notifications",
                                      NotificationImportance::Default);
        EXPECT_EQ(notifications.Schedule("Gift", "Ready again", kStartMs + 7'200'000, "Zorvic"), 1);
        // An unregistered channel is refused with -1 and uses up no id, as the next accepted
        // notification gets 2.
        EXPECT_EQ(notifications.Schedule("Lost", "No such channel", kStartMs + 1000, "Other"), -1);
    }
    {
        DesktopNotificationService restarted;
        ASSERT_EQ(restarted.Pending().size(), 1u);
        EXPECT_EQ(restarted.Pending()[0].title, "Gift");
        ASSERT_EQ(restarted.Channels().size(), 1u);
        EXPECT_EQ(restarted.Channels()[0].description, "Generic notifications");
        EXPECT_EQ(restarted.Schedule("Next", "", kStartMs + 9'000'000, "Zorvic"), 2);
        restarted.CancelAll();
        // Cancelling empties the pending list without restarting the numbering, hence 3 and not 1.
        EXPECT_EQ(restarted.Schedule("Gift", "Ready again", kStartMs + 7'200'000, "Zorvic"), 3);
    }
    // The notification is due after 7200 s, so this passes it by one second.
    engine::Clock::Advance(7201);
    DesktopNotificationService afterDue;
    EXPECT_TRUE(afterDue.Pending().empty());
    // Channels stay registered when their notifications are gone.
    EXPECT_EQ(afterDue.Channels().size(), 1u);
}

TEST_F(DesktopRecordsTest, AttributionEventsAreLoggedOnceStarted) {
    DesktopAttributionService attribution;
    // Sent before Init, this event is dropped and not held back for later.
    attribution.TrackEvent("early");
    attribution.Init("app-token", AttributionEnvironment::Sandbox);
    attribution.TrackEvent("abc123");
    attribution.TrackEvent("");

    const auto text = engine::Storage::ReadFile(data.File(DesktopAttributionService::kLogFile));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find("early"), std::string::npos);
    // The log holds one JSON object per line, so the first line parses by itself.
    const auto line = nlohmann::json::parse(text->substr(0, text->find('\n')));
    EXPECT_EQ(line["event_token"], "abc123");
    EXPECT_EQ(line["environment"], "sandbox");
    // One newline means one record: the empty token was not logged either.
    EXPECT_EQ(std::count(text->begin(), text->end(), '\n'), 1);
}

}  // namespace
