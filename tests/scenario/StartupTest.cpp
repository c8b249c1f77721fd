/*
 * Boots the game through GameHarness with chosen preferences, launch options and remote values,
 * then checks what the player would find: the view, mode, coins, gift state, review requests and
 * mail link. The tests that need remote coins drive the fake remote service by hand through
 * CompleteRemoteStart, while the offline one leaves it silent. Table-driven tests mostly build a
 * new harness for each case, so one case's progress does not carry into the next. Frames have to
 * run between an action and its check wherever the game finishes the work over time.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game/content/LevelManager.h"
#include "game/online/CreateAccountView.h"
#include "engine/platform/Clock.h"
#include "game/root/GameController.h"
#include "game/common/LaunchOptions.h"
#include "game/common/PreferenceKeys.h"
#include "game/store/StoreManager.h"
#include "engine/platform/Shell.h"
#include <cmath>
#include <functional>
#include <iterator>
#include <tuple>
#include "engine/platform/PreferenceStore.h"
#include "harness/GameHarness.h"
#include "sdk/Services.h"

namespace zorvic::test {
namespace {

sdk::FakeRemoteConfigService& Remote() { return sdk::Services::Fakes().remoteConfig; }

// Lets the fake remote service finish its start: check, defaults, fetch.
void CompleteRemoteStart(GameHarness& game, std::map<std::string, double> live) {
    // The values are in place before the fetch completes, since the fetch is what delivers them.
    // The steps must keep this order, with frames between them for the game to react to one answer
    // before the next. A failed ASSERT leaves this helper but not the calling test.
    Remote().SetLiveValues(std::move(live));
    ASSERT_TRUE(Remote().CompleteDependencyCheck(sdk::DependencyStatus::Available));
    game.RunFrames(2);
    ASSERT_TRUE(Remote().CompleteSetDefaults());
    game.RunFrames(2);
    ASSERT_TRUE(Remote().CompleteFetch(true));
    game.RunFrames(2);
}

TEST(StartupTest, StoredLevelIndexPicksTheFirstView) {
    // Indexes 2 and 3 sit on either side of the switch: 2 still starts in level play, 3 starts at
    // Home.
    const std::pair<int, const char*> cases[] = {{0, "GamePlay"}, {2, "GamePlay"}, {3, "Home"}, {5, "Home"}};
    for (auto [index, view] : cases) {
        GameHarness game(GameHarness::Setup::Stored({{"CurrentLevelIndex", index}, {"ZORVIC", 0}}));
        game.RunFrames(30);
        EXPECT_EQ(game.ViewName(), view) << index;
        EXPECT_EQ(game.Game().gameController->GameMode, GameModeEnum::Solo) << index;
    }
}

// --open from a fresh install, whose start lands in level play: every name
// of the command line opens its screen, and the state report says which.
TEST(StartupTest, OpenShowsTheScreenAskedFor) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"home", "Home", "none"},          {"solo", "SoloHome", "none"},
        {"shop", "Shop", "none"},          {"settings", "Settings", "none"},
        {"tournaments", "TournamentHome", "none"}, {"board-game", "BoardGame", "none"},
        {"daily-gift", "Home", "daily"},   {"short-gift", "Home", "short"},
        {"tournament-entry", "TournamentPreview", "none"}, {"account", "CreateAccount", "none"},
    };
    // A name added to OpenableViews without a row in this table fails here.
    ASSERT_EQ(std::size(cases), LaunchOptions::OpenableViews().size());
    for (const auto& [name, view, popup] : cases) {
        GameHarness::Setup setup;
        setup.open = name;
        GameHarness game(setup);
        game.RunFrames(30);
        // The tournament screens wait for the tournament list (bounded).
        game.RunUntil([&] { return game.ViewName() == view; }, 700);
        // The gift names need both fields: they share the view Home with the name "home" and
        // differ in the popup.
        const nlohmann::ordered_json state = game.Boot().State(game.Frames());
        EXPECT_EQ(state["view"], view) << name;
        EXPECT_EQ(state["gift_popup"], popup) << name;
    }
}

// --clock-offset moves the game's clock: a day on, yesterday's gift is due again.
TEST(StartupTest, ClockOffsetMovesTheGiftTimers) {
    // Both gifts were taken 1800 s before the start, and the offset adds to that. Offset 0 leaves
    // 1800 s, too soon for either; 7200 gives 9000 s, enough for the short gift; 86400 gives 88200
    // s, more than a day, so the daily one is offered.
    for (const auto& [offset, state] : {std::pair{0LL, "waiting_for_short"}, std::pair{7200LL, "short_on_offer"},
                                        std::pair{86400LL, "daily_on_offer"}}) {
        // Half an hour before the harness's start time.
        engine::Clock::UseTestClock(1767225600000);
        // The clock is set first because LocalTicks reads it. The preference holds ticks, so the
        // 1800 seconds are scaled before subtracting.
        const std::string now = std::to_string(engine::Clock::LocalTicks() - 1800 * engine::Clock::kTicksPerSecond);
        GameHarness::Setup setup = GameHarness::Setup::Stored({{"CurrentLevelIndex", 5}, {"ZORVIC", 0}});
        setup.strings = {{"DAILYREWARD_TIME", now}, {"HOURREWARD_TIME", now}};
        setup.clockOffset = offset;
        GameHarness game(setup);
        game.RunFrames(5);
        EXPECT_EQ(game.Boot().State(game.Frames())["gift_state"], state) << offset;
    }
}

TEST(StartupTest, FirstLaunchCreditsTheRemoteCoinsOnceAndTruncates) {
    GameHarness game;
    EXPECT_TRUE(game.Game().gameController->FirstTimeOpen());
    // What a kill just after the credit leaves: the coins and the consumed flag land together.
    const std::string file = game.DataDir() + "/prefs.sqlite";
    const std::string mid = game.DataDir() + "/mid.sqlite";
    // The handler is added before the remote start so that it catches the credit. It flushes and
    // copies the file while the credit is being announced, which freezes what a kill at that
    // moment would leave on disk.
    game.Game().storeManager->UpdatePieceAction += [&] {
        engine::PreferenceStore::Instance().Flush();
        std::filesystem::copy_file(file, mid, std::filesystem::copy_options::overwrite_existing);
    };
    CompleteRemoteStart(game, {{"initial_coin_count", 100.9}});
    game.RunFrames(2);
    // 100.9 is cut to 100, not rounded to 101.
    EXPECT_EQ(game.Game().storeManager->Pieces(), 100);
    EXPECT_FALSE(game.Game().gameController->FirstTimeOpen());
    EXPECT_EQ(Prefs::Get(PrefKey::FirstTimeOpen), 0);
    // Long enough to pass the point where the offline test below gets its local default, so a
    // second credit would show.
    game.RunFrames(600);
    EXPECT_EQ(game.Game().storeManager->Pieces(), 100);
    engine::PreferenceStore::Instance().Flush();
    // Pending writes are flushed to the real file before the store is switched to the copy.
    engine::PreferenceStore::Open(mid);
    // The copy has neither half of the credit: no coins, and the first-launch flag still set. A
    // restart from it would credit the coins again, with none lost or doubled. The final file,
    // opened next, has both halves.
    EXPECT_EQ(Prefs::Get(PrefKey::Piece), 0);
    EXPECT_TRUE(Prefs::GetBool(PrefKey::FirstTimeOpen));
    engine::PreferenceStore::Open(file);
    EXPECT_EQ(Prefs::Get(PrefKey::Piece), 100);
    EXPECT_FALSE(Prefs::GetBool(PrefKey::FirstTimeOpen));
}

TEST(StartupTest, OfflineFirstLaunchStillCreditsTheLocalDefaultOnce) {
    GameHarness game;
    // The remote service never answers.
    game.RunFrames(60);
    // After 60 frames nothing is credited yet: the game is still giving the remote service time to
    // answer.
    EXPECT_EQ(game.Game().storeManager->Pieces(), 0);
    EXPECT_TRUE(game.Game().gameController->FirstTimeOpen());
    game.RunUntil([&] { return !game.Game().gameController->FirstTimeOpen(); }, 600);
    EXPECT_EQ(game.Game().storeManager->Pieces(), 200);
    game.RunFrames(60);
    EXPECT_EQ(game.Game().storeManager->Pieces(), 200);
}

// A remote value that is no coin count (huge, negative, not a number) gives the local default.
TEST(StartupTest, FirstLaunchCoinsOutsideTheirRangeFallBackToTheLocalDefault) {
    // The upper limit, 1000000, is itself accepted. 1000000.5 is refused although cutting it would
    // give 1000000, so the range is checked before truncation. Zero is a valid count and credits
    // 0, not the default 200.
    const std::pair<double, int> cases[] = {
        {1e20, 200}, {-100, 200}, {std::nan(""), 200}, {1000000.5, 200}, {1000000, 1000000}, {0, 0}};
    for (auto [remote, credited] : cases) {
        GameHarness game;
        CompleteRemoteStart(game, {{"initial_coin_count", remote}});
        game.RunFrames(2);
        EXPECT_EQ(game.Game().storeManager->Pieces(), credited) << remote;
        // The first launch is used up even when the value was refused or zero.
        EXPECT_FALSE(game.Game().gameController->FirstTimeOpen()) << remote;
    }
}

TEST(StartupTest, LaterLaunchesNeitherWaitNorCredit) {
    GameHarness game(GameHarness::Setup::Stored({{"ZORVIC", 0}, {"PIECE", 7}}));
    CompleteRemoteStart(game, {{"initial_coin_count", 500}});
    game.RunFrames(400);
    // The stored 7 stays as it was; a remote credit would show as 500 or 507, a local one as 200
    // or 207.
    EXPECT_EQ(game.Game().storeManager->Pieces(), 7);
}

// A component that stores coins while the scene shuts down, as a view
// paying a pending reward on its way out would.
class PaysOnShutdown : public engine::Component {
public:
    // Adds to the stored count directly, so the coins reach the preferences during the scene's
    // destruction and not before.
    void OnDestroy() override { Prefs::Set(PrefKey::Piece, Prefs::Get(PrefKey::Piece) + 25); }
};

TEST(StartupTest, TheStateReportIsTakenAfterShutdownAndMatchesTheStore) {
    GameHarness game(GameHarness::Setup::Stored({{"ZORVIC", 0}, {"PIECE", 10}, {"CurrentLevelIndex", 4}}));
    game.Game().services->AddComponent<PaysOnShutdown>();
    game.RunFrames(5);
    // A report taken before the components are destroyed would say 10 coins; 10 + 25 = 35 proves
    // the order. The view must still be known by then.
    const nlohmann::ordered_json state = game.Boot().ShutdownAndReport(game.Frames());
    EXPECT_EQ(state["coins"], 35);
    EXPECT_EQ(Prefs::Get(PrefKey::Piece), 35);
    EXPECT_EQ(state["current_level_index"], 4);
    EXPECT_EQ(state["view"], "Home");
}

TEST(StartupTest, OpeningOperationsSwitchViewsAndMode) {
    GameHarness game(GameHarness::Setup::Stored({{"CurrentLevelIndex", 5}, {"ZORVIC", 0}}));
    GameController& gc = *game.Game().gameController;
    struct Step {
        std::function<void()> open;
        const char* view;
        GameModeEnum mode;
    };
    // The order matters, as all steps run on one game and start from what the last one left.
    // OpenAccountView keeps the Tournament mode set earlier, and ReturnHomeMode then leads to
    // TournamentHome. OpenSoloHome brings the mode back to Solo for the steps after it.
    const Step steps[] = {
        {[&] { gc.OpenSoloHome(false); }, "SoloHome", GameModeEnum::Solo},
        {[&] { gc.OpenHome(); }, "Home", GameModeEnum::Solo},
        {[&] { gc.OpenTournamentHome(); }, "TournamentHome", GameModeEnum::Tournament},
        {[&] { gc.OpenTournamentPreView(); }, "TournamentPreview", GameModeEnum::Tournament},
        {[&] { gc.OpenAccountView(); }, "CreateAccount", GameModeEnum::Tournament},
        {[&] {
             game.Game().account->UnActivate();
             gc.ReturnHomeMode();
         },
         "TournamentHome", GameModeEnum::Tournament},
        {[&] { gc.OpenSoloHome(true); }, "SoloHome", GameModeEnum::Solo},
        {[&] { gc.LaunchGame(); }, "GamePlay", GameModeEnum::Solo},
        {[&] { gc.OpenSetting(); }, "Settings", GameModeEnum::Solo},
    };
    for (const Step& s : steps) {
        s.open();
        game.RunFrames(40);
        EXPECT_EQ(game.ViewName(), s.view);
        EXPECT_EQ(gc.GameMode, s.mode) << s.view;
    }
}

TEST(StartupTest, ReviewPromptsFollowTheLevelThresholds) {
    for (int index : {6, 7}) {
        GameHarness game(GameHarness::Setup::Stored({{"CurrentLevelIndex", index}, {"ZORVIC", 0}}));
        auto& review = sdk::Services::Fakes().review;
        // Compared as a difference, so requests counted before this case do not matter.
        int before = review.requests;
        game.Game().gameController->RequestReviewLevel();
        // The threshold lies between the two indexes: 6 asks for nothing, 7 asks once.
        EXPECT_EQ(review.requests - before, index > 6 ? 1 : 0) << index;
    }
}

// The store may take its time: each won level asks again, which must not
// pile up waiting requests.
TEST(StartupTest, AReviewRequestNotAnsweredYetIsNotSentAgain) {
    GameHarness game(GameHarness::Setup::Stored({{"CurrentLevelIndex", 7}, {"ZORVIC", 0}}));
    auto& review = sdk::Services::Fakes().review;
    const int before = review.requests;
    // Lets startup routines end before the baseline is taken; one that ended later could hide a
    // new waiting routine.
    game.RunFrames(120);
    game.Game().gameController->RequestReviewLevel();
    game.RunFrames(2);
    // Taken with the first request already under way, so the five repeats may not add a routine to
    // it.
    const size_t routines = game.Scene().RoutineCount();
    for (int i = 0; i < 5; ++i) {
        game.Game().gameController->RequestReviewLevel();
        game.RunFrames(2);
    }
    EXPECT_EQ(review.requests - before, 1);
    EXPECT_LE(game.Scene().RoutineCount(), routines);
}

TEST(StartupTest, SupportMailLinkIsFormedFromSettings) {
    auto setup = GameHarness::Setup::Stored({{"ZORVIC", 0}});
    setup.settings = {{"supportEmail", "help@zorvic.test"}};
    GameHarness game(setup);
    std::string opened;
    // The hook receives the link in place of a mail program. It holds a reference to the local
    // string, so it is cleared before the test ends.
    engine::Shell::SetOpenHook([&](const std::string& url) { opened = url; });
    game.Game().gameController->SendMail();
    engine::Shell::SetOpenHook({});
    EXPECT_EQ(opened, "mailto:help@zorvic.test?subject=Zorvic&body=Write%20your%20message");
}

}  // namespace
}  // namespace zorvic::test
