#include <gtest/gtest.h>

#include "game/content/LevelManager.h"
#include "game/gameplay/AutoPlayer.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/PopupGameOver.h"
#include "game/home/HomeManager.h"
#include "game/home/WinSoloView.h"
#include "game/rewards/DailyReward.h"
#include "game/rewards/RewardsPickUp.h"
#include "game/presentation/PopupManager.h"
#include "game/scene/GameScene.h"
#include "game/root/GameController.h"
#include "harness/GameHarness.h"
#include "sdk/Services.h"

namespace zorvic::test {
namespace {

// A fresh install, or a returning player at this level.
GameHarness::Setup Autoplay(int storedLevel = -1) {
    GameHarness::Setup setup;
    if (storedLevel >= 0) setup = GameHarness::Setup::Stored({{"CurrentLevelIndex", storedLevel}, {"ZORVIC", 0}});
    setup.autoplay = true;
    return setup;
}

// Grants every rewarded video the game asks for, as a player watching to the end.
class VideoWatcher {
public:
    void operator()() {
        sdk::FakeAdsService& ads = sdk::Services::Fakes().ads;
        for (; granted_ < ads.rewardedShows.size(); ++granted_) ads.GrantReward();
    }
    size_t Watched() const { return granted_; }

private:
    size_t granted_ = 0;
};

// From a fresh data folder: the home screen and its daily gift, the solo
// home, then levels 0 to 9, each with one wrong tap, through the win view's
// "next"; the first-launch coins are not counted as earned, the gift's are.
TEST(AutoPlayTest, PlaysTheFirstGroupAndCountsTheCoinsItWon) {
    GameHarness harness(Autoplay());
    GamePlayController* game = harness.Game().gamePlay;
    LevelManager* levels = harness.Game().levelManager;
    WinSoloView* win = harness.Game().winSolo;
    int wrongGames = 0;
    int rewards = 0;
    const ListWordGamePlay* counted = nullptr;
    bool winShown = false;
    ASSERT_TRUE(harness.RunUntil(
        [&] {
            const ListWordGamePlay* rules = game->WordGame();
            if (rules && rules != counted && game->CountLife() < game->CountLifeMax()) {
                counted = rules;
                ++wrongGames;
            }
            if (win->IsShown() && !winShown) rewards += win->Reward();
            winShown = win->IsShown();
            // After the group's last level, "next" leads to the solo home.
            return harness.ViewName() == "SoloHome" && levels->CurrentLevelIndex() == 10;
        },
        60 * 400));
    EXPECT_EQ(wrongGames, 10);
    const auto* gift = harness.Game().popups->DailyReward()->GetComponent<DailyReward>();
    int giftCoins = 0;
    int credited = 0;
    for (const RewardsPickUp* pickup : gift->_rewards) {
        credited += pickup->IsValidate ? 1 : 0;
        if (pickup->IsValidate && pickup->Bonus == BonusEnum::Piece) giftCoins = pickup->Count;
    }
    EXPECT_EQ(credited, 1);
    EXPECT_EQ(harness.Game().home->CurrentGiftState(), HomeManager::GiftState::WaitingForShort);
    EXPECT_EQ(harness.Game().autoPlayer->CoinsEarned(), rewards + giftCoins);
    EXPECT_GE(rewards, 100);
}

TEST(AutoPlayTest, WatchesTheBonusVideoAndTakesTheBonus) {
    GameHarness harness(Autoplay(5));
    sdk::Services::Fakes().ads.SetRewardedAvailable(true);
    harness.Game().gameController->LaunchGame();
    const ListWordGamePlay* level5 = harness.Game().gamePlay->WordGame();
    VideoWatcher watcher;
    bool bonusShown = false;
    ASSERT_TRUE(harness.RunUntil(
        [&] {
            watcher();
            const engine::GameObject* bonus = harness.Game().popups->BonusVideo();
            bonusShown = bonusShown || (bonus && bonus->activeInHierarchy());
            const GamePlayController& game = *harness.Game().gamePlay;
            return game.IsShown() && game.WordGame() != level5;
        },
        60 * 120));
    EXPECT_EQ(harness.Game().levelManager->CurrentLevel->index, 6);
    EXPECT_EQ(watcher.Watched(), 1u);
    EXPECT_TRUE(bonusShown);
}

TEST(AutoPlayTest, ContinuesALostGameWithAVideo) {
    GameHarness harness(Autoplay(5));
    sdk::Services::Fakes().ads.SetRewardedAvailable(true);
    GamePlayController* game = harness.Game().gamePlay;
    // The bot's one wrong tap of the game ends it.
    game->_Debug = true;
    game->DebugIsLastError = true;
    harness.Game().gameController->LaunchGame();
    VideoWatcher watcher;
    const ListWordGamePlay* lost = nullptr;
    ASSERT_TRUE(harness.RunUntil(
        [&] {
            if (game->_PopupGameOver->IsShown()) lost = game->WordGame();
            if (!lost) return false;
            watcher();
            return !game->_PopupGameOver->IsShown() && game->IsShown();
        },
        60 * 60));
    EXPECT_EQ(watcher.Watched(), 1u);
    EXPECT_EQ(game->WordGame(), lost);
    EXPECT_EQ(game->CountLife(), game->CountLifeMax());
    ASSERT_TRUE(harness.RunUntil([&] { return harness.Game().levelManager->CurrentLevelIndex() == 6; }, 60 * 60));
}

}  // namespace
}  // namespace zorvic::test
