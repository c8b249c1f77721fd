// Tournament games and their result view, headless, against the real
// zorvic-server on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "engine/platform/Clock.h"
#include "engine/platform/Shell.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/Tuile.h"
#include "game/gameplay/TuileManager.h"
#include "game/online/ListGroupElementTournament.h"
#include "game/online/PlayerBO.h"
#include "game/online/PlayerManager.h"
#include "game/online/TournamentManager.h"
#include "game/online/WinTournamentView.h"
#include "game/presentation/AlertManager.h"
#include "game/presentation/PopupManager.h"
#include "game/rewards/BonusVideo.h"
#include "game/rewards/CoundDownUI.h"
#include "game/scene/GameScene.h"
#include "game/root/GameController.h"
#include "game/common/GameSettings.h"
#include "game/common/LocalizationManager.h"
#include "game/common/PreferenceKeys.h"
#include "game/store/StoreManager.h"
#include "game/tutorial/TutorialManager.h"
#include "harness/LoopbackGame.h"
#include "sdk/Services.h"

namespace zorvic::test {
namespace {

// Waits in these tests are written as seconds times this, since the harness advances by frames.
constexpr int kFramesPerSecond = 60;

// Joins the test base with a running game and server. LoopbackGame is a base class, so the game
// exists before the reference members at the end are bound to its parts. The usual order in a test
// is CreateAccount, Select, then OpenWinTournamentView with a time in milliseconds, which posts
// that time as the current account.
class TournamentResultTest : public ::testing::Test, public LoopbackGame {
protected:
    TournamentResultTest() : LoopbackGame({{"CurrentLevelIndex", 8}, {"ZORVIC", 0}}) {}

    // Sets the server to the game's time, then triggers an update by giving the game the focus.
    // Answers false if the update does not end in time, which callers turn into a failure.
    bool Refresh() {
        SyncServerClock();
        game.Scene().SendApplicationFocus(true);
        return Until([&] { return tournaments.IsInitialize && !tournaments.IsUpdating; });
    }
    // A fresh tournament on the server, selected as the tournament home would.
    void Select(const std::vector<std::string>& more = {}) {
        ASSERT_TRUE(Until([&] { return tournaments.IsInitialize && !tournaments.IsUpdating; }));
        const int id = static_cast<int>(server.CreateTournament("en", "L055-en", 3600, more));
        ASSERT_TRUE(Refresh());
        const auto& all = tournaments.TournamentBOs();
        // Searched by id instead of taking the first, so the test does not depend on the order or
        // the number of tournaments in the list.
        const auto it = std::find_if(all.begin(), all.end(), [id](const TournamentBO& t) { return t.tournament_id == id; });
        ASSERT_NE(it, all.end());
        tournaments.CurrentTournament = *it;
        gc.OpenTournamentHome();
    }
    // The clock is synchronised first, since the game clock may have run ahead of the server while
    // frames were played.
    void CreateAccount(const std::string& name) {
        SyncServerClock();
        ASSERT_EQ(Await(PlayerManager::CreatePLayer(name, 3)), ResponseBO::success);
    }
    // Counts instead of just looking for the name, so a time inserted twice gives 2 and fails a
    // check for 1.
    int PlayerRows(const std::string& name) const {
        const auto& rows = tournaments.CurrentTournament->ranking;
        return static_cast<int>(std::count_if(rows.begin(), rows.end(), [&](const RankBO& r) { return r.u == name; }));
    }
    bool AlertShown() const {
        AlertManager* alert = PopupManager::Instance()->Alert();
        return alert->gameObject()->activeInHierarchy();
    }
    // The ways on count as open only when they are fully visible, can be pressed and catch taps. A
    // group that is visible but still dead to taps gives false.
    bool WaysOpen() const {
        return view._returnGroup->alpha >= 1 && view._returnGroup->interactable && view._returnGroup->blocksRaycasts;
    }
    // Plays the tournament game through the input layer, the right tile each
    // time, until the result view opens; answers the clock before the last tap.
    int64_t PlayToTheEnd() {
        GamePlayController& play = *game.Game().gamePlay;
        int64_t lastTap = 0;
        // The limit of 200 taps ends the loop if the game never finishes, for instance when taps
        // have no effect.
        for (int taps = 0; taps < 200 && !view.IsShown(); ++taps) {
            Tuile* next = nullptr;
            // The wait ends for one of two reasons: the result view is open, or there is a next
            // tile and it has stopped moving. A tile still in motion is not tapped, because the
            // tap could miss it.
            const bool ready = game.RunUntil(
                [&] {
                    next = play.TuileInteractable() ? play.FindNextIndiceTile() : nullptr;
                    return view.IsShown() || (next && !next->IsMoving());
                },
                20 * kFramesPerSecond);
            // Has to come before the use of next, which may be null when the wait ended because
            // the view opened.
            if (view.IsShown()) break;
            if (!ready) {
                // The function returns a value, so gtest's ASSERT macros cannot be used here; the
                // failure is recorded and the loop left by hand.
                ADD_FAILURE() << "no tile to play after " << taps << " taps";
                break;
            }
            // Read just before the tap, so it can serve as the lower bound for the end of the
            // game.
            lastTap = engine::Clock::UnixMs();
            game.Tap(next->gameObject());
            game.RunFrames(2);
        }
        // The last tile still has its completion to play before the result opens, hence up to ten
        // more seconds.
        EXPECT_TRUE(game.RunUntil([&] { return view.IsShown(); }, 10 * kFramesPerSecond));
        return lastTap;
    }

    // These refer to objects of the running game and must not be used beyond it.
    GameController& gc = *game.Game().gameController;
    TournamentManager& tournaments = *TournamentManager::Instance();
    WinTournamentView& view = *game.Game().winTournament;
    sdk::FakeAdsService& ads = sdk::Services::Fakes().ads;
};

TEST_F(TournamentResultTest, TheResultShowsTimeRankAndRowThenOpensTheWaysOnAfterTheCountdown) {
    CreateAccount("Ann");
    // An ASSERT that fails inside Select only leaves Select. The wrapper stops the test as well,
    // which would otherwise go on with no tournament selected.
    ASSERT_NO_FATAL_FAILURE(Select({"--answers", "6"}));
    TournamentBO& current = *tournaments.CurrentTournament;
    // Replaces the local ranking only; the server knows nothing of these rows. Bea has the same
    // 83000 ms as the player, so the expected rank of 2 shows that equal times share a rank: one
    // faster time, Zed's, lies ahead.
    current.ranking = {{"Zed", 1, 60000, 1}, {"Bea", 2, 83000, 2}, {"Cid", 3, 90000, 4}};
    gc.OpenWinTournamentView(83000);
    ASSERT_EQ(game.ViewName(), "WinTournament");
    // 83000 ms is one minute, 23 seconds and no thousandths.
    EXPECT_EQ(view._chronoText->text(), "1:23.000");
    EXPECT_EQ(view._titleText->text(), "6 " + current.list->title);
    EXPECT_EQ(view._chronoBadge->color, current.Color());
    EXPECT_EQ(view._rankBadge->outlineColor, current.Color());
    EXPECT_EQ(view._playerRow->_rankText->text(), "2");
    EXPECT_EQ(view._playerRow->_pseudoText->text(), "Ann");
    EXPECT_EQ(view._playerRow->_timeText->text(), ListGroupElementTournament::FormatTime(83000));
    EXPECT_FALSE(view._superlatifImage->text().empty());

    // 60 * 39 / 10 gives 234 frames, or 3.9 seconds. The multiplication has to come first: 39 / 10
    // alone would be cut to 3. The ways on must still be shut here and open 30 frames later, so
    // the countdown ends between 3.9 and 4.4 seconds.
    game.RunFrames(kFramesPerSecond * 39 / 10);
    EXPECT_EQ(view._returnGroup->alpha, 0);
    EXPECT_FALSE(view._returnGroup->interactable);
    EXPECT_FALSE(view._returnGroup->blocksRaycasts);
    game.RunFrames(kFramesPerSecond / 2);
    EXPECT_TRUE(WaysOpen());
    EXPECT_EQ(view._CoundDownUI->FadeGroup()->alpha, 0);
    // The post went through: the time is in the local ranking once, below the faster row.
    ASSERT_TRUE(Until([&] { return PlayerRows("Ann") == 1; }));
    EXPECT_FALSE(AlertShown());
}

// Retry and return each open another view, but neither may do so before the interstitial is
// closed.
TEST_F(TournamentResultTest, BothWaysOnWaitForTheInterstitial) {
    CreateAccount("Ann");
    ASSERT_NO_FATAL_FAILURE(Select());
    const struct {
        engine::GameObject* button;
        const char* opens;
    } cases[] = {{view._retryButton, "TournamentPreview"}, {view._returnButton, "TournamentHome"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opens);
        // Opened again for each button, because the case before has left the view. Five seconds
        // are enough for the countdown to run out.
        gc.OpenWinTournamentView(30000);
        game.RunFrames(5 * kFramesPerSecond);
        ASSERT_TRUE(WaysOpen());
        // The last interstitial was long ago.
        Prefs::Set(PrefKey::LastTimePubOpen, "0");
        ads.MakeInterstitialReady();
        // The fake keeps counting across the cases, so the check compares with the count before
        // the tap.
        const int shows = ads.interstitialShows;
        game.Tap(c.button);
        game.RunFrames(2);
        EXPECT_EQ(ads.interstitialShows, shows + 1);
        // The ad is up and the view has not changed yet; closing the ad is what lets the player go
        // on.
        EXPECT_EQ(game.ViewName(), "WinTournament");
        ads.CloseInterstitial();
        game.RunFrames(2);
        EXPECT_EQ(game.ViewName(), c.opens);
    }
}

// Covers both ends of the bonus video. Watched to the end, it opens a popup that must be closed
// before the ways on appear; closed early, it gives no popup and the ways on appear directly.
TEST_F(TournamentResultTest, TheBonusVideoStopsTheCountdownAndItsPopupOpensTheWaysOn) {
    CreateAccount("Ann");
    ASSERT_NO_FATAL_FAILURE(Select());
    ads.SetRewardedAvailable(true);
    const struct {
        const char* name;
        bool rewarded;
    } cases[] = {{"watched", true}, {"closed early", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gc.OpenWinTournamentView(30000);
        // One second in, the countdown is still running and there is something for the video to
        // stop.
        game.RunFrames(kFramesPerSecond);
        const size_t shows = ads.rewardedShows.size();
        game.Tap(view.BonusVideoButton());
        game.RunFrames(2);
        ASSERT_EQ(ads.rewardedShows.size(), shows + 1);
        const std::string count = view._CoundDownUI->CountDownText()->text();
        // Ten seconds are far more than the countdown needs. Had it gone on behind the video, the
        // number would have changed and the ways on would be open.
        game.RunFrames(10 * kFramesPerSecond);
        // Stopped where it was, and the ways on stay shut while the video plays.
        EXPECT_EQ(view._CoundDownUI->CountDownText()->text(), count);
        EXPECT_FALSE(WaysOpen());
        if (c.rewarded) {
            ads.GrantReward();
            // The reward and the closing are separate events of the ad service, and a watched
            // video sends both, in this order.
            ads.CloseRewardedVideo();
            game.RunFrames(2);
            engine::GameObject* popup = PopupManager::Instance()->BonusVideo();
            ASSERT_TRUE(popup->activeInHierarchy());
            EXPECT_FALSE(WaysOpen());
            popup->GetComponent<BonusVideo>()->_CloseButton->onClick.Invoke();
        } else {
            ads.CloseRewardedVideo();
        }
        game.RunFrames(kFramesPerSecond / 2);
        EXPECT_TRUE(WaysOpen());
        // Leaves the result view, so the next case starts with a new countdown.
        gc.OpenTournamentHome();
    }
}

// The first post fails on an unreachable host, and the second goes through from the alert's Retry.
// The time must then be there exactly once in each place that holds it: the current tournament,
// the home's cards and the server.
TEST_F(TournamentResultTest, ARetriedPostAfterAFailureInsertsTheTimeOnce) {
    CreateAccount("Ann");
    ASSERT_NO_FATAL_FAILURE(Select());
    // Kept as a copy, so the working settings can be put back later in the test. Only the API host
    // is changed; the content host stays reachable.
    const nlohmann::json reachable = GameSettings::Values();
    nlohmann::json unreachable = reachable;
    unreachable["gameApiHost"] = "http://127.0.0.1:1";
    GameSettings::SetForTests(unreachable);

    gc.OpenWinTournamentView(20000);
    ASSERT_TRUE(Until([&] { return AlertShown(); }));
    AlertManager& alert = *PopupManager::Instance()->Alert();
    // The alert may say more than this sentence, so the text only has to contain it.
    EXPECT_NE(alert._message->text().find(LocalizationManager::GetString("tournament.post-score.error")),
              std::string::npos);
    // A failed post must not leave the time in the local ranking, or the retry would add a second
    // row.
    EXPECT_EQ(PlayerRows("Ann"), 0);
    for (engine::Button* button : {alert._confirmeButton, alert._cancelButton, alert._otherButton})
        EXPECT_TRUE(button->gameObject()->activeInHierarchy());

    // The network is back: Retry posts the same time again.
    GameSettings::SetForTests(reachable);
    SyncServerClock();
    game.Tap(alert._confirmeButton->gameObject());
    ASSERT_TRUE(Until([&] { return PlayerRows("Ann") == 1; }));
    // Half a second more, time in which a second insertion or a new alert would show itself.
    game.RunFrames(30);
    EXPECT_FALSE(AlertShown());
    EXPECT_EQ(PlayerRows("Ann"), 1);
    // The queue must be empty once the retry has gone through, since a time left in it could be
    // posted again.
    EXPECT_EQ(PlayerManager::QueuedScores(), "");
    // The tournament home's cards show it before the next update.
    const int id = tournaments.CurrentTournament->tournament_id;
    for (const TournamentBO& t : tournaments.TournamentCarouselle()) {
        if (t.tournament_id == id) {
            EXPECT_EQ(t.ranking.size(), 1u);
        }
    }
    // The server holds it once too.
    ASSERT_TRUE(Refresh());
    const auto& all = tournaments.TournamentBOs();
    const auto it = std::find_if(all.begin(), all.end(), [id](const TournamentBO& t) { return t.tournament_id == id; });
    ASSERT_NE(it, all.end());
    // Ann is the one account that posted to this new tournament, so a second row could only be her
    // time again.
    ASSERT_EQ(it->ranking.size(), 1u);
    EXPECT_EQ(it->ranking[0].u, "Ann");
    EXPECT_EQ(it->ranking[0].s, 20000);
}

// The two other answers to a failed post. Later gives up and goes to the tournament home; contact
// us opens a mail and leaves the player on the result view. Neither may add the time to the
// ranking.
TEST_F(TournamentResultTest, LaterLeavesForTheTournamentsAndContactUsOpensTheMail) {
    CreateAccount("Ann");
    ASSERT_NO_FATAL_FAILURE(Select());
    nlohmann::json unreachable = GameSettings::Values();
    unreachable["gameApiHost"] = "http://127.0.0.1:1";
    GameSettings::SetForTests(unreachable);
    std::vector<std::string> opened;
    // Collects the addresses instead of opening them, so no mail program starts during the test.
    engine::Shell::SetOpenHook([&](const std::string& url) { opened.push_back(url); });
    AlertManager& alert = *PopupManager::Instance()->Alert();
    const struct {
        engine::Button* button;
        const char* view;
        bool mail;
    } cases[] = {{alert._cancelButton, "TournamentHome", false}, {alert._otherButton, "WinTournament", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        opened.clear();
        // The host stays unreachable, so each opening fails its post again and brings back the
        // alert the case needs.
        gc.OpenWinTournamentView(20000);
        ASSERT_TRUE(Until([&] { return AlertShown(); }));
        game.Tap(c.button->gameObject());
        game.RunFrames(2);
        EXPECT_FALSE(AlertShown());
        EXPECT_EQ(game.ViewName(), c.view);
        ASSERT_EQ(opened.size(), c.mail ? 1u : 0u);
        if (c.mail) {
            // Searching from position 0 only finds a match at the very start, which makes this a
            // prefix test.
            EXPECT_EQ(opened[0].rfind("mailto:", 0), 0u) << opened[0];
        }
        EXPECT_EQ(PlayerRows("Ann"), 0);
    }
    // The hook holds a reference to the local vector opened, so it has to be removed before the
    // test ends.
    engine::Shell::SetOpenHook({});
}

// Account, entry with the free attempt, the game itself, the post, the
// close and the reward collected, all through the game's own services.
TEST_F(TournamentResultTest, AnAccountPlaysATournamentGameSeesItsTimeAndCollectsTheReward) {
    CreateAccount("Ann");
    // Three words and two fake tiles keep the game short, and the single attempt makes it visible
    // that it is used up. The checks after LaunchGame expect these same numbers.
    ASSERT_NO_FATAL_FAILURE(Select({"--answers", "3", "--fake-tiles", "2", "--lives", "3", "--attempts", "1"}));
    TournamentBO& current = *tournaments.CurrentTournament;
    gc.OpenTournamentPreView();
    ASSERT_TRUE(current.HasAttempt());
    // Spent by hand here, because the test starts the game through LaunchGame and does not tap
    // Play on the entry view.
    current.UseAttempt();
    EXPECT_FALSE(current.HasAttempt());
    // The game picks its three words from this list, so the test checks that they belong to it and
    // not which ones they are.
    const std::set<std::string> list(current.list->answers.begin(), current.list->answers.end());

    gc.LaunchGame();
    GamePlayController& play = *game.Game().gamePlay;
    ASSERT_EQ(game.ViewName(), "GamePlay");
    EXPECT_EQ(play.CountLifeMax(), 3);
    EXPECT_EQ(play.WordGame()->CountWords(), 3);
    for (const std::string& answer : play.WordGame()->WordsProcess()) EXPECT_TRUE(list.count(answer)) << answer;
    // The fake tiles are counted only once the tiles can be played, when the board has been laid
    // out.
    ASSERT_TRUE(game.RunUntil([&] { return play.TuileInteractable(); }, 10 * kFramesPerSecond));
    EXPECT_EQ(play.Tiles()->CountFakeTuiles(), 2);
    // The first tournament game times from the end of its explanation,
    // which the player reads for a while.
    TutorialManager& tutorial = *PopupManager::Instance()->Tutorial();
    ASSERT_TRUE(game.RunUntil([&] { return tutorial.IsOpen() && tutorial.ExpectedTap(); }));
    EXPECT_FALSE(play.HasChrono());
    game.RunFrames(10 * kFramesPerSecond);
    // Taken after ten seconds of reading and just before the tap that closes the explanation. A
    // start at or after this moment proves that the reading time is not part of the score.
    const int64_t explained = engine::Clock::UnixMs();
    game.Tap(tutorial.ExpectedTap());
    ASSERT_TRUE(game.RunUntil([&] { return play.HasChrono(); }));
    const int64_t start = play.StartTimeChrono();
    EXPECT_GE(start, explained);

    // Three idle seconds after the start give the score a known minimum of 3000 ms, whatever the
    // speed of the taps.
    game.RunFrames(3 * kFramesPerSecond);
    const int64_t lastTap = PlayToTheEnd();
    ASSERT_EQ(game.ViewName(), "WinTournament");
    // From the start to the last good tile and its completion, on the game clock.
    EXPECT_GE(view.Score(), lastTap - start);
    EXPECT_LE(view.Score(), engine::Clock::UnixMs() - start);
    EXPECT_GE(view.Score(), 3000);
    EXPECT_EQ(view._chronoText->text(), view.ChronoText(view.Score()));
    EXPECT_EQ(view._playerRow->_rankText->text(), "1");
    // The post is answered by the server, so the local row is waited for. With no other player, it
    // is the first of the ranking.
    ASSERT_TRUE(Until([&] { return PlayerRows("Ann") == 1; }));
    EXPECT_EQ(current.ranking.front().s, view.Score());

    const int id = current.tournament_id;
    ASSERT_TRUE(server.CloseTournament(id));
    // The closing happened on the server. The game learns of it, and of the reward, through this
    // update.
    ASSERT_TRUE(Refresh());
    const std::optional<RewardsBO>& rewards = tournaments.RewardBO();
    ASSERT_TRUE(rewards);
    // Found by tournament id, since the player may be owed rewards for other tournaments too.
    const auto owed = std::find_if(rewards->rewards.begin(), rewards->rewards.end(),
                                   [id](const Reward& r) { return r.tournament_id == id; });
    ASSERT_NE(owed, rewards->rewards.end());
    EXPECT_EQ(owed->rank, 1);
    StoreManager& wallet = *game.Game().storeManager;
    // Read just before the claim, so only the claim's coins are in the difference.
    const int before = wallet.Pieces();
    EXPECT_TRUE(Await(TournamentManager::ClaimReward(id, owed->reward)));
    EXPECT_EQ(wallet.Pieces(), before + current.firstPlaceReward());
}

}  // namespace
}  // namespace zorvic::test

namespace zorvic::test {
namespace {

// The result view as a player sees it, during the countdown and once the
// ways on are open, on a small and a tall phone, in English and French.
// With ZORVIC_SCREENS_DIR set the PNGs are kept there for a person to look at.
TEST(TournamentResultScreens, TheResultViewRendersOnSmallAndTallScreensInEnglishAndFrench) {
    // A new game and server for each language, because the language is fixed when they are built.
    // The pictures are the result; apart from the setup steps, the test checks only that each one
    // could be written.
    for (const char* lang : {"en", "fr"}) {
        SCOPED_TRACE(lang);
        LoopbackGame world({{"CurrentLevelIndex", 8}, {"ZORVIC", 0}}, lang);
        GameHarness& game = world.game;
        ServerProcess& server = world.server;
        const auto until = [&](auto pred) { return world.Until(pred); };
        TournamentManager& tournaments = *TournamentManager::Instance();
        ASSERT_TRUE(until([&] { return tournaments.IsInitialize && !tournaments.IsUpdating; }));
        // A long title, on a tournament opened at the harness's time.
        const int id = static_cast<int>(server.CreateTournament(lang, std::string("L056-") + lang, 3600, {"--answers", "8"}));
        // The tournament was created after the game's first update, so the game has to load the
        // list again before it can be found.
        game.Scene().SendApplicationFocus(true);
        ASSERT_TRUE(until([&] { return tournaments.IsInitialize && !tournaments.IsUpdating; }));
        const auto& all = tournaments.TournamentBOs();
        const auto it = std::find_if(all.begin(), all.end(), [&](const TournamentBO& t) { return t.tournament_id == id; });
        ASSERT_NE(it, all.end());
        // The accented letter, the digits and the underscore in the name put more than plain
        // letters on the player's row.
        const engine::Task<ResponseBO> account = PlayerManager::CreatePLayer("Amélie_42", 3);
        ASSERT_TRUE(until([&] { return account.IsReady(); }));
        ASSERT_EQ(account.Result(), ResponseBO::success);
        tournaments.CurrentTournament = *it;
        // Filled in by hand so that the picture has neighbours on both sides: 83456 ms falls
        // between Bea's 79000 and Cid's 95000.
        tournaments.CurrentTournament->ranking = {{"Zed", 1, 61000, 1}, {"Bea", 2, 79000, 2}, {"Cid", 3, 95000, 4}};
        GameController& gc = *game.Game().gameController;
        gc.OpenTournamentHome();
        gc.OpenWinTournamentView(83456);
        const char* dirEnv = std::getenv("ZORVIC_SCREENS_DIR");
        const std::string dir = dirEnv ? dirEnv : game.DataDir();
        std::filesystem::create_directories(dir);
        const std::string prefix = dir + "/win_tournament_" + lang;
        // Half a second in, the view is up and the countdown still runs.
        game.RunFrames(kFramesPerSecond / 2);
        EXPECT_TRUE(game.Screenshot(prefix + "_countdown_540x960.png", 540, 960));
        EXPECT_TRUE(game.Screenshot(prefix + "_countdown_1080x2340.png", 1080, 2340));
        // Five more seconds take the view past the countdown, so the second pair of pictures shows
        // the ways on.
        game.RunFrames(5 * kFramesPerSecond);
        EXPECT_TRUE(game.Screenshot(prefix + "_540x960.png", 540, 960));
        EXPECT_TRUE(game.Screenshot(prefix + "_1080x2340.png", 1080, 2340));
    }
}

}  // namespace
}  // namespace zorvic::test
