/*
 * Boots a whole game on fake SDK services and checks what it reports to them. Level, group, video
 * and board game events are raised through the game's own actions and controller and read back
 * from the attribution fake. The second test follows social activation through focus changes and
 * looks at the notification channel. Both run two frames after boot before they look at any fake.
 */
#include <gtest/gtest.h>

#include "game/content/LevelManager.h"
#include "game/services/AdsManagerAbstract.h"
#include "game/root/GameController.h"
#include "game/common/GameSettings.h"
#include "harness/GameHarness.h"
#include "sdk/Services.h"

namespace zorvic::test {
namespace {

// Reads the token from the game's settings, so the expected lists follow the configured values.
std::string Token(const char* name) { return GameSettings::Values()["attributionTokens"][name].get<std::string>(); }

TEST(AttributionManagerTest, MilestonesSendTheirNumberedEvents) {
    GameHarness game(GameHarness::Setup::Stored({{"CurrentLevelIndex", 5}, {"ZORVIC", 0}}));
    game.RunFrames(2);
    sdk::FakeAttributionService& attribution = sdk::Services::Fakes().attribution;
    LevelManager& levels = *game.Game().levelManager;
    AdsManagerAbstract& ads = *game.Game().gameController->AdsManager();
    struct Case {
        const char* name;
        std::function<void()> send;
        std::vector<std::string> expected;
    };
    // Indices count from 0 and event names from 1: level 4 adds level05Completed, group 2 adds
    // levelGroup03Completed. Level 12 and group 6 have no numbered event and send just the general
    // one.
    const Case cases[] = {
        {"level 4", [&] { levels.ValidateLevelAction.Invoke(4); }, {Token("levelCompleted"), Token("level05Completed")}},
        {"level 12", [&] { levels.ValidateLevelAction.Invoke(12); }, {Token("levelCompleted")}},
        {"group 2", [&] { levels.ValidateGroupeAction.Invoke(2); },
         {Token("levelGroupCompleted"), Token("levelGroup03Completed")}},
        {"group 6", [&] { levels.ValidateGroupeAction.Invoke(6); }, {Token("levelGroupCompleted")}},
        {"video", [&] {
             // The ad must be available before it is shown, and the reward comes two frames later,
             // so the started event has to precede the completed one.
             sdk::Services::Fakes().ads.SetRewardedAvailable(true);
             ads.ShowRewardVideo([] {});
             game.RunFrames(2);
             sdk::Services::Fakes().ads.GrantReward();
             game.RunFrames(2);
         }, {Token("rewardedAdStarted"), Token("rewardedAdCompleted")}},
        {"board game", [&] { game.Game().gameController->OpenBoadGame(); }, {Token("boardGameHomeClick")}},
    };
    for (const Case& c : cases) {
        // Cleared so that each comparison sees the events of its own case alone.
        attribution.events.clear();
        c.send();
        EXPECT_EQ(attribution.events, c.expected) << c.name;
    }
    EXPECT_EQ(attribution.initCalls, 1);
}

TEST(AttributionManagerTest, SocialActivationAndTheNotificationChannelAtStart) {
    GameHarness game(GameHarness::Setup::Stored({{"CurrentLevelIndex", 5}, {"ZORVIC", 0}}));
    game.RunFrames(2);
    sdk::FakeServices fakes = sdk::Services::Fakes();
    EXPECT_EQ(fakes.social.initCalls, 1);
    // The harness has already sent focus at launch, yet the count must be exactly one once the
    // init completes.
    fakes.social.CompleteInit();
    EXPECT_EQ(fakes.social.activations, 1);
    // A return from a pause is an activation; losing focus is not.
    game.Scene().SendApplicationFocus(false);
    EXPECT_EQ(fakes.social.activations, 1);
    game.Scene().SendApplicationFocus(true);
    EXPECT_EQ(fakes.social.activations, 2);
    EXPECT_EQ(fakes.social.initCalls, 1);
    // ASSERT, because the lines below index the first channel.
    ASSERT_EQ(fakes.notifications.channels.size(), 1u);
    EXPECT_EQ(fakes.notifications.channels[0].id, "Zorvic");
    EXPECT_EQ(fakes.notifications.channels[0].name, "Default Channel");
    EXPECT_EQ(fakes.notifications.channels[0].description, "Generic notifications");
}

}  // namespace
}  // namespace zorvic::test
