#include <gtest/gtest.h>

#include <set>

#include "engine/platform/Clock.h"
#include "game/home/CountDown.h"
#include "game/home/HomeManager.h"
#include "game/presentation/PopupManager.h"
#include "game/rewards/DailyReward.h"
#include "game/rewards/GiftToOpen.h"
#include "game/rewards/RewardsPickUp.h"
#include "game/shell/LocalizationManager.h"
#include "game/shell/PreferenceKeys.h"
#include "game/store/StoreManager.h"
#include "harness/GameHarness.h"
#include "sdk/Services.h"

namespace zorvic::test {
namespace {

using State = HomeManager::GiftState;
constexpr int64_t kHour = 3600 * engine::Clock::kTicksPerSecond;

TEST(HomeGiftTest, GiftStateAtTheTimesThatMatter) {
    const int64_t t0 = engine::Clock::TicksFromDate(2026, 3, 1, 8);
    struct Case {
        const char* name;
        std::optional<int64_t> daily, gift;
        int64_t now;
        State expected;
    };
    const Case cases[] = {
        {"first launch", std::nullopt, std::nullopt, t0, State::DailyOnOffer},
        {"just taken", t0, t0, t0 + kHour, State::WaitingForShort},
        {"two hours later", t0, t0, t0 + 2 * kHour, State::ShortOnOffer},
        {"23 h, short at 22.5 h", t0, t0 + 45 * kHour / 2, t0 + 23 * kHour, State::WaitingForDaily},
        {"a day later", t0, t0 + 23 * kHour, t0 + 24 * kHour, State::DailyOnOffer},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HomeManager::GiftStateAt(c.daily, c.gift, c.now, 7200, 86400), c.expected) << c.name;
}

TEST(HomeGiftTest, CountdownShowsTheDayPartOnly) {
    EXPECT_EQ(CountDown::Format(0), "00:00:00");
    EXPECT_EQ(CountDown::Format(2 * kHour - engine::Clock::kTicksPerSecond), "01:59:59");
    EXPECT_EQ(CountDown::Format(25 * kHour + 3 * 60 * engine::Clock::kTicksPerSecond + 4 * 10'000'000), "01:03:04");
}

TEST(HomeGiftTest, LabelsPutAPlusBeforeEverythingButLives) {
    EXPECT_EQ(RewardsPickUp::QuantityLabel(BonusEnum::Piece, 50), "+50");
    EXPECT_EQ(RewardsPickUp::QuantityLabel(BonusEnum::Indice, 3), "+3");
    EXPECT_EQ(RewardsPickUp::QuantityLabel(BonusEnum::Trash, 1), "+1");
    EXPECT_EQ(RewardsPickUp::QuantityLabel(BonusEnum::Life, 2), "2");
}

int Balance(BonusEnum bonus) {
    StoreManager& s = *StoreManager::Instance();
    switch (bonus) {
        case BonusEnum::Indice: return s.Indice();
        case BonusEnum::Trash: return s.Trash();
        case BonusEnum::Life: return s.Life();
        case BonusEnum::Piece: return s.Pieces();
    }
    return 0;
}

class HomeScreenTest : public ::testing::Test {
protected:
    HomeScreenTest() : game(GameHarness::Setup::Stored({{"CurrentLevelIndex", 5}, {"ZORVIC", 0}})) {
        game.RunFrames(60);
        home = game.Game().home;
        popup = game.Game().popups->DailyReward()->GetComponent<DailyReward>();
    }
    bool PopupShown() { return game.Game().popups->DailyReward()->activeInHierarchy(); }

    GameHarness game;
    HomeManager* home = nullptr;
    DailyReward* popup = nullptr;
};

// Each opening holds one coin pile and one stack of each joker.
TEST_F(HomeScreenTest, EveryDrawHoldsOneOfEachKind) {
    for (int opening = 0; opening < 5; ++opening) {
        PopupManager::Instance()->OpenDailyReward(true);
        game.RunFrames(1);
        std::multiset<BonusEnum> kinds;
        for (const RewardsPickUp* p : popup->_rewards) {
            kinds.insert(p->Bonus);
            EXPECT_FALSE(p->IsValidate);
        }
        EXPECT_EQ(kinds, (std::multiset<BonusEnum>{BonusEnum::Indice, BonusEnum::Trash, BonusEnum::Life,
                                                   BonusEnum::Piece}));
        PopupManager::Instance()->Close();
    }
}

// First launch: the daily gift; the chosen box pays once, even declined;
// the notification is due when the short gift is; two hours on, the short
// gift plays an interstitial, a first video opens box 1, a second pays the rest.
TEST_F(HomeScreenTest, DailyGiftThenShortGiftWithItsTwoVideos) {
    sdk::FakeServices fakes = sdk::Services::Fakes();
    fakes.ads.SetRewardedAvailable(true);
    fakes.ads.MakeInterstitialReady();
    EXPECT_EQ(home->CurrentGiftState(), State::DailyOnOffer);
    game.Tap(home->_gifOnFront);
    ASSERT_TRUE(game.RunUntil([&] { return PopupShown(); }, 60));
    ASSERT_TRUE(popup->IsDailyReward());

    const RewardsPickUp& chosen = *popup->_rewards[2];
    const int before = Balance(chosen.Bonus);
    game.Tap(popup->_gifts[2]->gameObject());
    ASSERT_TRUE(game.RunUntil([&] { return popup->_buttonsView->alpha >= 1; }, 60 * 6));
    game.Tap(popup->_gifts[2]->gameObject());
    game.Tap(popup->_noButton->gameObject());
    ASSERT_TRUE(game.RunUntil([&] { return !PopupShown(); }, 60));
    EXPECT_EQ(Balance(chosen.Bonus), before + chosen.Count);
    EXPECT_TRUE(Prefs::Has(HomeManager::KEYTIMEDAY));
    EXPECT_EQ(home->CurrentGiftState(), State::WaitingForShort);
    ASSERT_EQ(fakes.notifications.scheduled.size(), 1u);
    const sdk::ScheduledNotification& n = fakes.notifications.scheduled[0];
    EXPECT_EQ(n.title, LocalizationManager::GetString("daily-reward.bonus-available"));
    EXPECT_EQ(n.channelId, "Zorvic");
    // Scheduled at the tap, a few seconds of flights ago.
    const int64_t dueIn = n.fireTimeUnixMs - engine::Clock::UnixMs();
    EXPECT_LE(dueIn, 7200'000);
    EXPECT_GT(dueIn, 7190'000);

    engine::Clock::Advance(7200);
    ASSERT_TRUE(game.RunUntil([&] { return home->CurrentGiftState() == State::ShortOnOffer; }, 10));
    game.RunFrames(60);
    const int interstitials = fakes.ads.interstitialShows;
    game.Tap(home->_gifOnFront);
    game.RunFrames(3);
    EXPECT_EQ(fakes.ads.interstitialShows, interstitials + 1);
    fakes.ads.CloseInterstitial();
    ASSERT_TRUE(game.RunUntil([&] { return PopupShown(); }, 60));
    EXPECT_FALSE(popup->IsDailyReward());

    std::vector<int> balances;
    for (const RewardsPickUp* p : popup->_rewards) balances.push_back(Balance(p->Bonus) + p->Count);
    popup->BonusVideoAction();
    fakes.ads.GrantReward();
    ASSERT_TRUE(game.RunUntil([&] { return popup->_buttonsView->alpha >= 1; }, 60 * 6));
    EXPECT_TRUE(popup->_rewards[1]->IsValidate);
    EXPECT_EQ(home->CurrentGiftState(), State::WaitingForShort);
    popup->BonusVideoAction();
    fakes.ads.GrantReward();
    ASSERT_TRUE(game.RunUntil([&] { return !PopupShown(); }, 60 * 10));
    for (size_t i = 0; i < popup->_rewards.size(); ++i)
        EXPECT_EQ(Balance(popup->_rewards[i]->Bonus), balances[i]) << i;
}

}  // namespace
}  // namespace zorvic::test
