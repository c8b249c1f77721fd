// The tournament home in the whole game, headless, against the real
// zorvic-server on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "engine/platform/Clock.h"
#include "game/online/HomeTournamentCarouselElement.h"
#include "game/online/HomeTournamentManager.h"
#include "game/online/PlayerManager.h"
#include "game/online/TournamentManager.h"
#include "game/presentation/AlertManager.h"
#include "game/presentation/PopupManager.h"
#include "game/scene/GameScene.h"
#include "game/root/GameController.h"
#include "game/common/LocalizationManager.h"
#include "game/store/StoreManager.h"
#include "harness/GameHarness.h"
#include "harness/LoopbackGame.h"
#include "harness/LoopbackWait.h"
#include "harness/ServerProcess.h"
#include "harness/TestHttpServer.h"

namespace zorvic::test {
namespace {

// A game and a real server for each test, with the language as the parameter: it sets the game's
// language, names the level list of the tournament and ends the screenshot names. Tests post times
// with PostTime, call Refresh so that the game loads them, then go in through OpenFromHome and
// read the card from Current.
class TournamentHomeTest : public ::testing::TestWithParam<const char*> {
protected:
    template <class Pred>
    bool Until(Pred pred) {
        return world.Until(pred);
    }
    template <class T>
    T Await(const engine::Task<T>& task) {
        return world.Await(task);
    }
    // A player with an account posts a time; the game keeps the last account made.
    void PostTime(int id, const std::string& name, int avatar, int ms) {
        // The server takes seconds and the game clock gives milliseconds, hence the division. It
        // is set again for each post because the game clock has moved on since the last one.
        server.SetNow(engine::Clock::UnixMs() / 1000);
        // Each call makes a new account and replaces the one before, so the last name posted is
        // the player whose own row and reward the cards show. Both tests post Mia last for that
        // reason.
        ASSERT_EQ(Await(PlayerManager::CreatePLayer(name, avatar)), ResponseBO::success) << name;
        ASSERT_EQ(Await(PlayerManager::SendScore(id, ms)), ResponseBO::success) << name;
        // The list is published after the answer: the cards read it once it holds the time.
        ASSERT_TRUE(server.WaitForPublished(
            [&](const std::string& text) { return text.find("\"u\":\"" + name + "\"") != std::string::npos; }))
            << name;
        // Moves the game clock on, so that the next post passes a later time to the server.
        engine::Clock::Advance(1);
    }
    void Refresh() {
        // Regaining the focus is what makes the game update its tournaments. The wait needs both
        // flags: the list has been loaded once, and no update is still running.
        game.Scene().SendApplicationFocus(true);
        TournamentManager& tournaments = *TournamentManager::Instance();
        ASSERT_TRUE(Until([&] { return tournaments.IsInitialize && !tournaments.IsUpdating; }));
    }
    // From the home screen's button, until the cards have grown in.
    void OpenFromHome() {
        // Goes through the real button instead of the controller, so the way in from the home
        // screen is tested too. The 60 frames let the opening animation end before cards are
        // tapped or swiped.
        game.Game().gameController->OpenHome();
        game.RunFrames(2);
        game.Tap(game.Game().homeView->Find("TournamentButton"));
        HomeTournamentManager& home = *game.Game().tournamentHome;
        ASSERT_TRUE(Until([&] { return home.IsInitialized(); }));
        game.RunFrames(60);
        ASSERT_EQ(game.ViewName(), "TournamentHome");
    }
    // Gives null when the carousel has no current element or one of another type, so test the
    // result before using it the first time.
    HomeTournamentCarouselElement* Current() {
        return dynamic_cast<HomeTournamentCarouselElement*>(game.Game().tournamentHome->_Carousel->CurrentElement());
    }
    // With ZORVIC_SCREENS_DIR set, the PNGs are kept there for a person to look at.
    void Shots(const std::string& name) {
        // Without the variable a single picture goes to the game's data directory, which still
        // proves that the view renders. With it, a small and a tall size are added. The language
        // in the name keeps the two runs from overwriting each other.
        const char* dirEnv = std::getenv("ZORVIC_SCREENS_DIR");
        const std::string dir = dirEnv ? dirEnv : game.DataDir();
        std::filesystem::create_directories(dir);
        const std::string base = dir + "/" + name + "_" + GetParam();
        EXPECT_TRUE(game.Screenshot(base + ".png"));
        if (!dirEnv) return;
        EXPECT_TRUE(game.Screenshot(base + "_540x960.png", 540, 960));
        EXPECT_TRUE(game.Screenshot(base + "_1080x2340.png", 1080, 2340));
    }
    int NewTournament(int seconds) {
        return static_cast<int>(server.CreateTournament(GetParam(), std::string("L001-") + GetParam(), seconds));
    }

    // Must stay above server and game: members are initialised in the order they are declared, and
    // both references point into world.
    LoopbackGame world{{{"CurrentLevelIndex", 5}, {"ZORVIC", 0}}, GetParam()};
    ServerProcess& server = world.server;
    GameHarness& game = world.game;
};

TEST_P(TournamentHomeTest, CardsShowTheRankingAndTheOwnRowAndLeadToTheEntryView) {
    // Three days and one hour, 262800 seconds, so the tournament is still open and its timer shows
    // while the test runs.
    const int id = NewTournament(3 * 86400 + 3600);
    const struct {
        const char* name;
        int avatar;
        int ms;
    } players[] = {{"Ann", 1, 61200}, {"Bob", 6, 64950}, {"Cleo", 9, 70010}, {"Dan", 12, 71500},
                   {"Eve", 17, 79999}, {"Finn", 20, 90300}, {"Gus", 22, 95000}, {"Mia", 3, 83004}};
    // Posting order matters and speed does not: Mia comes last in the table to be the game's own
    // account, although two of the others are slower.
    for (const auto& p : players) PostTime(id, p.name, p.avatar, p.ms);
    Refresh();
    OpenFromHome();

    HomeTournamentCarouselElement* card = Current();
    ASSERT_TRUE(card && card->Tournament());
    EXPECT_EQ(card->Tournament()->tournament_id, id);
    EXPECT_TRUE(card->HasTimer());
    EXPECT_TRUE(card->_Timer->activeInHierarchy());
    // Seven faster players: the player's row is pinned, in the tournament colour.
    ASSERT_TRUE(card->_PlayerRank->gameObject()->activeInHierarchy());
    // Mia's 83004 ms comes after 61200, 64950, 70010, 71500 and 79999 and before 90300 and 95000,
    // which makes her sixth.
    EXPECT_EQ(card->_PlayerRank->_rankText->text(), "6");
    EXPECT_EQ(card->_PlayerRank->_graphic->color, card->Tournament()->Color());
    EXPECT_NE(game.FindByText("Ann"), nullptr);
    EXPECT_EQ(card->_CoinFirstText->text(), std::to_string(card->Tournament()->firstPlaceReward()));
    Shots("tournament_home");

    // Over the ranking, a sideways swipe moves the cards and a vertical one does not.
    engine::Vec2 from;
    // Adding a quarter of each of the four corners gives the centre of the ranking, so the swipes
    // start well inside it.
    for (engine::Vec2 c : card->RankingCarousel()->transform().WorldCorners()) from = from + c / 4.0f;
    // The rows build on each other: the vertical swipe stays on the first card, the one to the
    // left leaves it, and the one to the right has to come back to it. Changing their order
    // changes what is expected.
    const struct {
        engine::Vec2 swipe;
        bool onFirst;
    } swipes[] = {{{0, 300}, true}, {{-400, 0}, false}, {{400, 0}, true}};
    for (const auto& s : swipes) {
        game.Drag(from, from + s.swipe, 10);
        // Lets the carousel settle on a card before the current one is read.
        game.RunFrames(30);
        EXPECT_EQ(Current() == card, s.onFirst) << s.swipe.x << "," << s.swipe.y;
    }

    game.Tap(game.Game().tournamentHome->_Button);
    game.RunFrames(2);
    // The tap must both select the shown card's tournament and open the entry view, which works on
    // CurrentTournament.
    ASSERT_TRUE(TournamentManager::Instance()->CurrentTournament);
    EXPECT_EQ(TournamentManager::Instance()->CurrentTournament->tournament_id, id);
    EXPECT_EQ(game.ViewName(), "TournamentPreview");
    // Going back retraces the way in one view at a time: entry view, tournament home, home.
    game.Game().gameController->Back();
    game.RunFrames(30);
    EXPECT_EQ(game.ViewName(), "TournamentHome");
    game.Game().gameController->Back();
    game.RunFrames(2);
    EXPECT_EQ(game.ViewName(), "Home");
}

// Mia's 61234 ms beats the rival's 70000, so she is first and is owed 300 when the tournament
// closes. She is posted last, which makes the winner the account the game holds.
TEST_P(TournamentHomeTest, AClosedTournamentsRewardIsCollectedOnceWithTheCoinFlight) {
    const int id = NewTournament(600);
    PostTime(id, "Rival", 8, 70000);
    PostTime(id, "Mia", 3, 61234);
    // Closed before Refresh, so that a single update brings both the closed state and the reward
    // owed.
    ASSERT_TRUE(server.CloseTournament(id));
    Refresh();
    OpenFromHome();

    HomeTournamentCarouselElement* card = Current();
    ASSERT_TRUE(card && card->Tournament() && card->RewardOwed());
    EXPECT_EQ(card->Tournament()->tournament_id, id);
    EXPECT_EQ(card->RewardOwed()->reward, 300);
    EXPECT_EQ(card->_CoinRewardText->text(), "+300");
    EXPECT_TRUE(card->_TextTournamentClose->activeInHierarchy());
    EXPECT_FALSE(card->_CoinsFirst->activeInHierarchy());
    EXPECT_EQ(card->_PlayerScore->_rankText->text(), "1");
    Shots("tournament_reward");

    StoreManager& wallet = *game.Game().storeManager;
    // The claim is measured against the wallet as it stands now, so the test does not depend on
    // the coins a new game starts with.
    const int before = wallet.Pieces();
    game.Tap(card->_ButtonReward->gameObject());
    // Waits for the first change only, because the answer comes from the server. The 60 frames
    // after it let the coin flight finish, and only then is the exact sum checked; a credit made
    // twice would show as 600.
    ASSERT_TRUE(Until([&] { return wallet.Pieces() != before; }));
    game.RunFrames(60);
    EXPECT_EQ(wallet.Pieces(), before + 300);
    EXPECT_FALSE(card->_ButtonReward->interactable);
    EXPECT_EQ(card->_ButtonRewardGroup->alpha, 0);
    Shots("tournament_claimed");
    // Neither a second tap nor a fresh list pays again.
    game.Tap(card->_ButtonReward->gameObject());
    game.RunFrames(30);
    // The second update asks the server again. The reward must be gone from its answer too, and
    // not merely hidden on the card that was tapped.
    Refresh();
    OpenFromHome();
    EXPECT_FALSE(Current()->RewardOwed());
    EXPECT_EQ(wallet.Pieces(), before + 300);
    Shots("tournament_collected");
}

// No server: the update fails, and the home says so with a retry and a way home.
TEST(TournamentHomeOfflineTest, AFailedUpdateOffersARetryAndCancelGoesHome) {
    GameHarness::Setup setup = GameHarness::Setup::Stored({{"CurrentLevelIndex", 5}, {"ZORVIC", 0}});
    // Both hosts point to a loopback port on which the test starts no server, so the update fails
    // without leaving the machine.
    setup.settings = {{"levelContentHost", "http://127.0.0.1:1"}, {"gameApiHost", "http://127.0.0.1:1"}};
    GameHarness game(setup);
    AlertManager& alert = *PopupManager::Instance()->Alert();
    // Compares the text as well as the visibility, since the same alert serves other messages. The
    // expected text comes from the localization, so a new wording does not break the test.
    const auto alertShown = [&] {
        return alert._message->gameObject()->activeInHierarchy() &&
               alert._message->text() == LocalizationManager::GetString("tournaments.home-error");
    };
    game.Game().gameController->OpenTournamentHome();
    ASSERT_TRUE(game.RunUntil(alertShown, 2000));
    // A failed update must leave the home without its play button and not initialized, or the
    // player could enter a tournament that was never loaded.
    EXPECT_FALSE(game.Game().tournamentHome->_Button->activeInHierarchy());
    EXPECT_FALSE(game.Game().tournamentHome->IsInitialized());

    game.Tap(alert._confirmeButton->gameObject());
    // Two frames for the first alert to go away, so that the next wait sees the alert of the
    // second failure and not the one just confirmed.
    game.RunFrames(2);
    ASSERT_TRUE(game.RunUntil(alertShown, 2000));
    game.Tap(alert._cancelButton->gameObject());
    game.RunFrames(30);
    EXPECT_EQ(game.ViewName(), "Home");
}

// A claim the server refuses credits nothing; the alert's cancel gives the
// button back, its OK asks again.
TEST(TournamentHomeClaimTest, ARefusedClaimAlertsAndCanBeRetriedOrLeft) {
    // A scripted server stands in for the real one, because the claim has to be refused each time.
    // The list and the player's info agree on tournament 7 and a reward of 300 for rank 1, so the
    // card offers the claim, and the claim route answers 400.
    TestHttpServer server;
    const std::string tournament =
        R"({"tournament_id":7,"end_date":1767225000,"closed":1,"coin_cost":50,"background_color":"#ff5a5f",)"
        R"("list":{"id":"l","language":"en","answers":["A","B"],"title":"Capitals","titleShort":"Capitals"},)"
        R"("ranking":[{"u":"Me","r":1,"s":61000,"a":3}]})";
    server.Route("GET", "/zorvic/tournaments.json", {200, "[" + tournament + "]"});
    server.Route("GET", "/zorvic/user/U-1/info",
                 {200, R"({"rewards":[{"rank":1,"reward":300,"score":61000,"tournament_id":7}],"scores":[]})"});
    server.Route("POST", "/zorvic/tournament/reward", {400, R"({"error":"bad_request"})"});
    GameHarness::Setup setup = GameHarness::Setup::Stored({{"CurrentLevelIndex", 5}, {"ZORVIC", 0}});
    // The name equals the one in the ranking and the UUID the one in the info route; with another
    // UUID the game would ask for a path that has no answer here.
    setup.strings = {{"USERNAME", "Me"}, {"UUID", "U-1"}};
    setup.settings = {{"levelContentHost", server.BaseUrl()}, {"gameApiHost", server.BaseUrl()}};
    GameHarness game(setup);
    // Hands UntilAnswered a way to run the game's frames, so the game keeps moving while an answer
    // is on its way.
    const auto waitFor = [&](const std::function<bool()>& pred) {
        return UntilAnswered([&](auto&& p, int frames) { return game.RunUntil(p, frames); }, pred);
    };
    HomeTournamentManager& home = *game.Game().tournamentHome;
    game.Game().gameController->OpenTournamentHome();
    ASSERT_TRUE(waitFor([&] { return home.IsInitialized(); }));
    game.RunFrames(60);
    auto* card = dynamic_cast<HomeTournamentCarouselElement*>(home._Carousel->CurrentElement());
    ASSERT_TRUE(card && card->RewardOwed());
    AlertManager& alert = *PopupManager::Instance()->Alert();
    const int coins = game.Game().storeManager->Pieces();
    const auto alertShown = [&] {
        return alert._message->gameObject()->activeInHierarchy() &&
               alert._message->text() == LocalizationManager::GetString("tournament.claim-reward.error");
    };

    game.Tap(card->_ButtonReward->gameObject());
    ASSERT_TRUE(waitFor(alertShown));
    // The button stays locked while the alert is open, so the claim cannot be sent a second time
    // behind it. Cancel has to unlock it.
    EXPECT_FALSE(card->_ButtonReward->interactable);
    game.Tap(alert._cancelButton->gameObject());
    game.RunFrames(10);
    EXPECT_TRUE(card->_ButtonReward->interactable);

    game.Tap(card->_ButtonReward->gameObject());
    ASSERT_TRUE(waitFor(alertShown));
    game.Tap(alert._confirmeButton->gameObject());
    // The count proves that OK sends a new request: one from the first tap, one from the second
    // tap, and the third from OK. A fresh alert must then follow the third refusal.
    ASSERT_TRUE(waitFor([&] { return server.Hits("/zorvic/tournament/reward") == 3; }));
    ASSERT_TRUE(waitFor(alertShown));
    // Three refused claims later the wallet is still what it was before the first one.
    EXPECT_EQ(game.Game().storeManager->Pieces(), coins);
}

// Runs each TEST_P above once in English and once in French. The offline and refused claim tests
// are plain TESTs and run once.
INSTANTIATE_TEST_SUITE_P(Languages, TournamentHomeTest, ::testing::Values("en", "fr"));

}  // namespace
}  // namespace zorvic::test
