// The tournament entry view in the whole game, headless.
#include <gtest/gtest.h>

#include "game/online/TournamentManager.h"
#include "game/online/TournamentPreviewManager.h"
#include "game/presentation/PopupManager.h"
#include "game/root/GameController.h"
#include "game/common/PreferenceKeys.h"
#include "game/store/StoreManager.h"
#include "harness/GameHarness.h"
#include "sdk/Services.h"

namespace zorvic::test {
namespace {

// Tournaments open at level index 9 (unlock level 10, the shipped default).
constexpr int kOpenLevel = 9;

// Builds the tournament these tests share. Id 77 has to match the key written by Stored, or the
// stored attempt counter would belong to another tournament. The list holds four answers but
// answer_count is 3, and the title test expects the count in front of the list's title: "3
// Fruits".
TournamentBO Tournament(int freeTries, int cost) {
    TournamentBO t;
    t.tournament_id = 77;
    t.coin_cost = cost;
    t.free_try_count = freeTries;
    t.answer_count = 3;
    t.bonus_tile_count = 2;
    t.fake_tile_count = 0;
    t.lives_count = 3;
    ListeLevelBO list;
    list.title = "Fruits";
    list.answers = {"APPLE", "PEAR", "PLUM", "FIG"};
    t.list = list;
    return t;
}

// freeTries 0: every free attempt already used (the counter stored at 0).
GameHarness::Setup Stored(int level, int coins, bool account, int freeTries) {
    // The level is an index counted from 0, so kOpenLevel 9 stands for level 10 and kOpenLevel - 1
    // is the last locked one.
    GameHarness::Setup setup = GameHarness::Setup::Stored({{"ZORVIC", 0}, {"CurrentLevelIndex", level}, {"PIECE", coins}});
    // The counter is written for 0 alone. With another freeTries nothing is stored, and the
    // attempts come from the tournament's own free_try_count.
    if (freeTries == 0) setup.ints.emplace_back(PrefKey::FreeAttemptKey(77), 0);
    // Name and UUID go in together: they are what makes an account here. Without them the tap on
    // Play is expected to lead to CreateAccount.
    if (account) setup.strings = {{"USERNAME", "Ann"}, {"UUID", "U-1"}};
    return setup;
}

// Puts the tournament in place before either view opens, since the views are given no argument.
// The home is opened first and the preview over it, as in the game.
void OpenEntry(GameHarness& game, const TournamentBO& t) {
    TournamentManager::Instance()->CurrentTournament = t;
    game.Game().gameController->OpenTournamentHome();
    game.Game().gameController->OpenTournamentPreView();
    game.RunFrames(2);
}

// Each row gives a starting state and what a single tap on Play must leave behind. The rows are
// chosen so that one check decides: the locked row also lacks an account, yet expects the level
// message and not the account view, which fixes the order of the two checks.
TEST(TournamentEntryTest, PlayChecksTheLevelThenTheAccountThenAnAttemptOrTheCoins) {
    const struct {
        const char* label;
        int freeTries, coins, cost, level;
        bool account;
        const char* view;  // where the tap leads
        int coinsAfter, attemptsAfter;
        const char* message;  // shown over the view, or none
    } cases[] = {
        {"free attempt beats a short wallet", 1, 10, 50, kOpenLevel, true, "GamePlay", 10, 0, nullptr},
        {"exactly the cost", 0, 50, 50, kOpenLevel, true, "GamePlay", 0, 0, nullptr},
        {"one coin short", 0, 49, 50, kOpenLevel, true, "TournamentPreview", 49, 0, "Not enough coins"},
        {"coins without attempts", 0, 500, 80, kOpenLevel + 20, true, "GamePlay", 420, 0, nullptr},
        {"locked: nothing checked or spent", 1, 500, 50, kOpenLevel - 1, false, "TournamentPreview", 500, 1,
         "Tournaments open at level 10. Keep playing to unlock them!"},
        {"no account: account view first", 1, 500, 50, kOpenLevel, false, "CreateAccount", 500, 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new game per row, so coins and attempts start from the row's values and nothing spent
        // in one row reaches the next.
        GameHarness game(Stored(c.level, c.coins, c.account, c.freeTries));
        game.RunFrames(3);
        OpenEntry(game, Tournament(c.freeTries, c.cost));
        ASSERT_EQ(game.ViewName(), "TournamentPreview");
        game.Tap(game.Game().tournamentPreview->_playButton->gameObject());
        game.RunFrames(3);
        EXPECT_EQ(game.ViewName(), c.view);
        // Coins and attempts are checked even where the tap is turned down. With an attempt left
        // the wallet stays at 10 although the cost is 50; without one, 500 coins at a cost of 80
        // leave 420.
        EXPECT_EQ(game.Game().storeManager->Pieces(), c.coinsAfter);
        EXPECT_EQ(TournamentManager::Instance()->CurrentTournament->AttemptLeft(), c.attemptsAfter);
        if (c.message) {
            EXPECT_NE(game.FindByText(c.message), nullptr) << testing::PrintToString(game.VisibleTexts());
        } else if (std::string(c.view) != "CreateAccount") {
            // A row without a message must show no popup either. The CreateAccount row is left out
            // of this check.
            EXPECT_FALSE(game.Game().popups->ISActif());
        }
    }
}

// Two opposite states of the view: four attempts with bonus tiles, and no attempt with none. The
// cost is faded to 0.2 while attempts remain and fully opaque once coins are needed, when the
// video button appears too.
TEST(TournamentEntryTest, TheViewShowsTheJokersPrizesCostAndTheWaysIn) {
    const struct {
        int freeTries, bonusTiles;
        bool clue, attemptGroup, video;
        float costAlpha;
    } cases[] = {{4, 2, true, true, false, 0.2f}, {0, 0, false, false, true, 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.freeTries);
        GameHarness game(Stored(kOpenLevel, 100, true, c.freeTries));
        game.RunFrames(3);
        TournamentBO t = Tournament(c.freeTries, 30);
        // Set before OpenEntry, which hands the tournament over; a later change to t would not be
        // seen by the view.
        t.bonus_tile_count = c.bonusTiles;
        OpenEntry(game, t);
        const TournamentPreviewManager& view = *game.Game().tournamentPreview;
        EXPECT_EQ(view._title->text(), "3 Fruits");
        EXPECT_EQ(view._clueGroup->activeSelf(), c.clue);
        EXPECT_FALSE(view._trashGroup->activeSelf());
        EXPECT_EQ(view._lifeCount->text(), "3");
        // With a cost of 30 the prizes are 6, 5, 4, 3, 2 and 1 times the cost, from 180 down to
        // 30.
        const std::pair<engine::Text*, const char*> prizes[] = {
            {view._firstPlaceText, "180"}, {view._secondPlaceText, "150"}, {view._thirdPlaceText, "120"},
            {view._top10Text, "90"},       {view._top25Text, "60"},        {view._top50Text, "30"}};
        for (auto [text, amount] : prizes) EXPECT_EQ(text->text(), amount);
        EXPECT_EQ(view._costText->text(), "30");
        EXPECT_EQ(view._freeAttemptGroup->activeSelf(), c.attemptGroup);
        if (c.attemptGroup) {
            EXPECT_EQ(view._freeAttemptText->text(), std::to_string(c.freeTries));
        }
        EXPECT_FLOAT_EQ(view._coinCostGroup->alpha, c.costAlpha);
        EXPECT_EQ(view._playAfterVideoButton->gameObject()->activeSelf(), c.video);
    }
}

TEST(TournamentEntryTest, PlayAfterVideoStartsTheGameWithoutSpendingOrChecking) {
    // Locked level, no account, no attempt, no coins: the video still lets the player in.
    GameHarness game(Stored(2, 0, false, 0));
    game.RunFrames(3);
    OpenEntry(game, Tournament(0, 50));
    sdk::FakeAdsService& ads = sdk::Services::Fakes().ads;
    ads.SetRewardedAvailable(true);
    game.Tap(game.Game().tournamentPreview->_playAfterVideoButton->gameObject());
    ASSERT_EQ(ads.rewardedShows.size(), 1u);
    // The tap has only started the video. The view must not change before the reward is granted.
    EXPECT_EQ(game.ViewName(), "TournamentPreview");
    ads.GrantReward();
    game.RunFrames(3);
    EXPECT_EQ(game.ViewName(), "GamePlay");
    EXPECT_EQ(game.Game().storeManager->Pieces(), 0);
    EXPECT_EQ(TournamentManager::Instance()->CurrentTournament->AttemptLeft(), 0);
}

// Level and account are in order and the attempts are used up, so 0 coins against a cost of 50 is
// the one check left to fail.
TEST(TournamentEntryTest, TheNotEnoughCoinsAlertSpeaksTheDeviceLanguage) {
    GameHarness::Setup setup = Stored(kOpenLevel, 0, true, 0);
    // The language is part of the setup, so it must be set before the game is built from it.
    setup.lang = "fr";
    GameHarness game(setup);
    game.RunFrames(3);
    OpenEntry(game, Tournament(0, 50));
    game.Tap(game.Game().tournamentPreview->_playButton->gameObject());
    game.RunFrames(3);
    EXPECT_NE(game.FindByText("Pas assez de pièces"), nullptr) << testing::PrintToString(game.VisibleTexts());
}

}  // namespace
}  // namespace zorvic::test
