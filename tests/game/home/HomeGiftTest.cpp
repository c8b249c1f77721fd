/*
 * Checks the gift cycle of the home screen, from the pure rules to the running game. Two stored
 * times, one for the daily gift and one for the last gift of either kind, decide what is on offer,
 * and the home box, the countdown and the popup follow from them. The fixture runs the game in a
 * harness: taps open the popup, a chosen box pays into the store, and fake ad and notification
 * services stand in for the real ones. Time moves only as the tests run frames or advance the
 * clock. A last test covers the board game entry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/physics/BoxCollider2D.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "game/home/CountDown.h"
#include "game/home/HomeManager.h"
#include "game/presentation/PopupManager.h"
#include "game/rewards/DailyReward.h"
#include "game/rewards/GiftToOpen.h"
#include "game/rewards/RewardsPickUp.h"
#include "game/root/GameController.h"
#include "game/common/LocalizationManager.h"
#include "game/common/PreferenceKeys.h"
#include "game/store/StoreManager.h"
#include "harness/GameHarness.h"
#include "sdk/Services.h"

namespace zorvic::test {
namespace {

using State = HomeManager::GiftState;
// Stored times are in ticks, ten million to the second, as the format test below shows with 4 *
// 10'000'000 giving four seconds.
constexpr int64_t kHour = 3600 * engine::Clock::kTicksPerSecond;

TEST(HomeGiftTest, GiftStateAtTheTimesThatMatter) {
    const int64_t t0 = engine::Clock::TicksFromDate(2026, 3, 1, 8);
    struct Case {
        const char* name;
        // No value means that the gift was never taken.
        std::optional<int64_t> daily, gift;
        int64_t now;
        State expected;
    };
    // The waits passed below are 7200 s and 86400 s, and a wait that has just run out counts as
    // over. At 23 h, with a short gift taken at 22.5 h, the next short one would come at 24.5 h,
    // after the daily at 24 h, so the state waits for the daily. At 24 h the daily wins although
    // the short gift is only an hour old.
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
    // Whole days are dropped: 25 h 3 min 4 s leaves 01:03:04. That suits waits of a day at most.
    EXPECT_EQ(CountDown::Format(25 * kHour + 3 * 60 * engine::Clock::kTicksPerSecond + 4 * 10'000'000), "01:03:04");
}

TEST(HomeGiftTest, LabelsPutAPlusBeforeEverythingButLives) {
    EXPECT_EQ(RewardsPickUp::QuantityLabel(BonusEnum::Piece, 50), "+50");
    EXPECT_EQ(RewardsPickUp::QuantityLabel(BonusEnum::Indice, 3), "+3");
    EXPECT_EQ(RewardsPickUp::QuantityLabel(BonusEnum::Trash, 1), "+1");
    EXPECT_EQ(RewardsPickUp::QuantityLabel(BonusEnum::Life, 2), "2");
}

// Asks the store afresh at each call, so a difference between two calls is what was paid in
// between. Tests compare with an earlier balance because the store need not start at zero.
int Balance(BonusEnum bonus) {
    StoreManager& s = *StoreManager::Instance();
    switch (bonus) {
        case BonusEnum::Indice: return s.Indice();
        case BonusEnum::Trash: return s.Trash();
        case BonusEnum::Life: return s.Life();
        case BonusEnum::Piece: return s.Pieces();
    }
    // Reached only by a value outside the enum; the switch has no default, so the compiler can
    // warn about a new kind.
    return 0;
}

class HomeScreenTest : public ::testing::Test {
protected:
    // The stored profile holds no gift times, so each test starts with the daily gift on offer.
    // The frames let the home screen come up before its objects are fetched.
    HomeScreenTest() : game(GameHarness::Setup::Stored({{"CurrentLevelIndex", 5}, {"ZORVIC", 0}})) {
        game.RunFrames(60);
        home = game.Game().home;
        popup = game.Game().popups->DailyReward()->GetComponent<DailyReward>();
    }
    // Looks at the parents too, so a popup inside a hidden container counts as closed.
    bool PopupShown() { return game.Game().popups->DailyReward()->activeInHierarchy(); }

    GameHarness game;
    HomeManager* home = nullptr;
    DailyReward* popup = nullptr;
};

// Each opening holds one coin pile and one stack of each joker.
TEST_F(HomeScreenTest, EveryDrawHoldsOneOfEachKind) {
    // Repeated because one opening could be right by luck, and because a later opening must also
    // clear the marks left by the one before.
    for (int opening = 0; opening < 5; ++opening) {
        PopupManager::Instance()->OpenDailyReward(true);
        game.RunFrames(1);
        // A multiset ignores which box holds which kind but still shows a kind that comes twice.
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
    // Read after the popup has opened and before the tap, so the difference is the payment for
    // this box alone.
    const int before = Balance(chosen.Bonus);
    game.Tap(popup->_gifts[2]->gameObject());
    ASSERT_TRUE(game.RunUntil([&] { return popup->_buttonsView->alpha >= 1; }, 60 * 6));
    // A second tap on the opened box must not pay again; the balance check below allows for one
    // count only.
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
    // The fire time is in milliseconds, so two hours is 7200'000. It was fixed at the tap, and the
    // lower limit leaves ten seconds for the animations since then.
    EXPECT_LE(dueIn, 7200'000);
    EXPECT_GT(dueIn, 7190'000);

    // Moves the clock without running two hours of frames; the home screen has to notice the
    // change by itself within a few frames.
    engine::Clock::Advance(7200);
    ASSERT_TRUE(game.RunUntil([&] { return home->CurrentGiftState() == State::ShortOnOffer; }, 10));
    game.RunFrames(60);
    // Compared as a difference, since earlier steps may already have shown an interstitial.
    const int interstitials = fakes.ads.interstitialShows;
    game.Tap(home->_gifOnFront);
    game.RunFrames(3);
    EXPECT_EQ(fakes.ads.interstitialShows, interstitials + 1);
    // The popup follows once the interstitial has been closed.
    fakes.ads.CloseInterstitial();
    ASSERT_TRUE(game.RunUntil([&] { return PopupShown(); }, 60));
    EXPECT_FALSE(popup->IsDailyReward());

    std::vector<int> balances;
    // Each kind comes once per opening, so the balance plus the box's count is the final amount
    // expected for that kind, whatever the order of payment.
    for (const RewardsPickUp* p : popup->_rewards) balances.push_back(Balance(p->Bonus) + p->Count);
    popup->BonusVideoAction();
    fakes.ads.GrantReward();
    ASSERT_TRUE(game.RunUntil([&] { return popup->_buttonsView->alpha >= 1; }, 60 * 6));
    EXPECT_TRUE(popup->_rewards[1]->IsValidate);
    // The first video already starts the next two-hour wait, before the remaining boxes are paid.
    EXPECT_EQ(home->CurrentGiftState(), State::WaitingForShort);
    // The same action now pays the boxes still closed. Paying box 1 again would push its balance
    // above the expected one.
    popup->BonusVideoAction();
    fakes.ads.GrantReward();
    ASSERT_TRUE(game.RunUntil([&] { return !PopupShown(); }, 60 * 10));
    for (size_t i = 0; i < popup->_rewards.size(); ++i)
        EXPECT_EQ(Balance(popup->_rewards[i]->Bonus), balances[i]) << i;
}

// The box, the extra gifts and the countdown for the stored times, as the
// player sees them when the home screen opens.
TEST_F(HomeScreenTest, TheBoxShowsTheStateOfTheStoredTimes) {
    struct Case {
        const char* name;
        // Hours before the moment the case starts; fractions are allowed and no value leaves the
        // key unset.
        std::optional<double> dailyHoursAgo, giftHoursAgo;
        bool tappable, extraGifts, ready;
        std::optional<double> countdownHours;  // End of the countdown from now, when it shows.
    };
    // The countdown runs to whichever gift comes first: an hour after the daily, the short one is
    // 2 - 1 = 1 h away; at 23 h, the daily is 24 - 23 = 1 h away. The extra gifts belong to the
    // daily gift, so they show while it is on offer or the next one due, and not around the short
    // gift.
    const Case cases[] = {
        {"first launch", std::nullopt, std::nullopt, true, true, true, std::nullopt},
        {"an hour after the daily", 1.0, 1.0, false, false, false, 1.0},
        {"two hours after the daily", 2.0, 2.0, true, false, true, std::nullopt},
        {"23 h, short at 22.5 h", 23.0, 0.5, false, true, false, 1.0},
        {"a day after", 24.0, 1.0, true, true, true, std::nullopt},
    };
    GameController& controller = *game.Game().gameController;
    for (const Case& c : cases) {
        const int64_t now = engine::Clock::LocalTicks();
        // Both keys go first, or a case without a time would inherit that of the case before.
        engine::PreferenceStore::Instance().DeleteKey(HomeManager::KEYTIMEDAY);
        engine::PreferenceStore::Instance().DeleteKey(HomeManager::KEYTIMEHOUR);
        if (c.dailyHoursAgo) Prefs::SetTicks(PrefKey::DailyRewardTime, now - int64_t(*c.dailyHoursAgo * kHour));
        if (c.giftHoursAgo) Prefs::SetTicks(PrefKey::HourRewardTime, now - int64_t(*c.giftHoursAgo * kHour));
        // Leaving for the solo screen and coming back makes the home screen open again with the
        // new times.
        controller.OpenSoloHome(false);
        game.RunFrames(2);
        controller.OpenHome();
        game.RunFrames(60);
        EXPECT_EQ(home->_gifOnFront->GetComponent<engine::Button>()->interactable, c.tappable) << c.name;
        EXPECT_EQ(home->_giftOnBack[0]->activeSelf(), c.extraGifts) << c.name;
        EXPECT_EQ(home->_giftReady->activeSelf(), c.ready) << c.name;
        EXPECT_EQ(home->_countDown->IsShown(), c.countdownHours.has_value()) << c.name;
        if (!c.countdownHours) continue;
        // The tolerance of 0.01 h is 36 s, enough for the time that passes in the frames between
        // storing and checking.
        EXPECT_NEAR(double(home->_countDown->EndTime() - now) / kHour, *c.countdownHours, 0.01) << c.name;
        // The time under its caption, each in its own place.
        const std::string left = CountDown::Format(home->_countDown->EndTime() - engine::Clock::LocalTicks());
        EXPECT_NE(game.FindByText(left), nullptr) << c.name << " " << left;
        EXPECT_NE(game.FindByText(LocalizationManager::GetString("home.next-gift")), nullptr) << c.name;
    }
    // The 23 h case's countdown ends in the daily offer.
    engine::Clock::Advance(3601);
    ASSERT_TRUE(game.RunUntil([&] { return home->_giftReady->activeSelf(); }, 10));
    EXPECT_EQ(home->CurrentGiftState(), State::DailyOnOffer);
}

// A kill between the gift's stored time and its reward would lose the
// gift (or, the other way round, pay it twice): they land together.
TEST_F(HomeScreenTest, TheDailyTimeAndItsRewardLandTogether) {
    const std::string file = game.DataDir() + "/prefs.sqlite";
    // Copies the database at the moment the action fires, which gives the state a kill at that
    // point would leave on disk.
    popup->GiftDailyAcceptAction += [&] { std::filesystem::copy_file(file, game.DataDir() + "/mid.sqlite"); };
    PopupManager::Instance()->OpenDailyReward(true);
    game.RunFrames(2);
    const RewardsPickUp& chosen = *popup->_rewards[0];
    const int before = Balance(chosen.Bonus);
    game.Tap(popup->_gifts[0]->gameObject());
    game.RunFrames(3);
    ASSERT_TRUE(chosen.IsValidate);
    const int after = Balance(chosen.Bonus);
    EXPECT_EQ(after, before + chosen.Count);
    // Pending changes must reach the file before it is copied; without this the second copy could
    // miss them.
    engine::PreferenceStore::Instance().Flush();
    std::filesystem::copy_file(file, game.DataDir() + "/after.sqlite");

    engine::PreferenceStore::Open(game.DataDir() + "/mid.sqlite");
    // At the callback neither time had reached the disk, so a restart from this copy would still
    // offer the gift.
    EXPECT_FALSE(Prefs::Has(HomeManager::KEYTIMEDAY));
    EXPECT_FALSE(Prefs::Has(HomeManager::KEYTIMEHOUR));
    engine::PreferenceStore::Open(game.DataDir() + "/after.sqlite");
    EXPECT_TRUE(Prefs::Has(HomeManager::KEYTIMEDAY));
    EXPECT_TRUE(Prefs::Has(HomeManager::KEYTIMEHOUR));
    // The balance is read again with the later copy open, which ties the stored times to the
    // reward they stand for.
    EXPECT_EQ(Balance(chosen.Bonus), after);
}

// The all-gifts video after a daily pick pays the three others once and
// not the chosen one again; they are all in the store before the first
// flight ends, so closing the popup mid-way loses none.
TEST_F(HomeScreenTest, TheAllGiftsVideoPaysEveryOtherRewardOnce) {
    sdk::FakeServices fakes = sdk::Services::Fakes();
    fakes.ads.SetRewardedAvailable(true);
    PopupManager::Instance()->OpenDailyReward(true);
    game.RunFrames(2);
    // Covers all four boxes, the chosen one included: the tap pays that one and the video the
    // rest, so each kind must end exactly one count higher.
    std::vector<int> expected;
    for (const RewardsPickUp* p : popup->_rewards) expected.push_back(Balance(p->Bonus) + p->Count);
    game.Tap(popup->_gifts[3]->gameObject());
    ASSERT_TRUE(game.RunUntil([&] { return popup->_buttonsView->alpha >= 1; }, 60 * 6));
    game.Tap(popup->_bonusVideoButton->gameObject());
    game.RunFrames(2);
    fakes.ads.GrantReward();
    // Two frames are far too few for the flights to end, so the balances below can be right only
    // if the payment does not wait for the animation.
    game.RunFrames(2);
    for (size_t i = 0; i < popup->_rewards.size(); ++i) {
        EXPECT_TRUE(popup->_rewards[i]->IsValidate) << i;
        EXPECT_EQ(Balance(popup->_rewards[i]->Bonus), expected[i]) << i;
    }
    game.Tap(popup->_closeButton->gameObject());
    ASSERT_TRUE(game.RunUntil([&] { return !PopupShown(); }, 60));
    // Checked again after closing, because the interrupted flights must neither take back a reward
    // nor pay it a second time.
    for (size_t i = 0; i < popup->_rewards.size(); ++i)
        EXPECT_EQ(Balance(popup->_rewards[i]->Bonus), expected[i]) << i;
}

// With nothing below it a lid never lands; the popup goes on after 3 s.
TEST_F(HomeScreenTest, ALidThatNeverLandsDoesNotHangThePopup) {
    engine::GameObject* floor = game.Game().popups->DailyReward()->Find("Floor");
    ASSERT_NE(floor, nullptr);
    // Without its collider the floor no longer stops the lid, so the landing the popup waits for
    // does not come.
    floor->GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
    PopupManager::Instance()->OpenDailyReward(true);
    game.RunFrames(2);
    game.Tap(popup->_gifts[1]->gameObject());
    // One second's worth of frames more than the other tests allow, as this path includes the
    // fallback wait.
    EXPECT_TRUE(game.RunUntil([&] { return popup->_buttonsView->alpha >= 1; }, 60 * 7));
}

// The settings toggle is honoured: switched off, the daily gift schedules no reminder.
TEST_F(HomeScreenTest, NoReminderWhileNotificationsAreOff) {
    sdk::FakeServices fakes = sdk::Services::Fakes();
    for (const bool on : {false, true}) {
        // Each pass starts with no reminder and no daily time, so what the first pass leaves
        // cannot change the count of the second.
        fakes.notifications.scheduled.clear();
        engine::PreferenceStore::Instance().DeleteKey(HomeManager::KEYTIMEDAY);
        engine::PreferenceStore::Instance().SetInt("NOTIFICATIONSETTINGS", on ? 1 : 0);
        PopupManager::Instance()->OpenDailyReward(true);
        game.RunFrames(2);
        game.Tap(popup->_gifts[0]->gameObject());
        game.RunFrames(3);
        // The gift is opened in both passes; only the reminder depends on the setting.
        EXPECT_EQ(fakes.notifications.scheduled.size(), on ? 1u : 0u) << on;
        PopupManager::Instance()->Close();
        game.RunFrames(2);
    }
}

TEST(HomeBoardGameTest, TheBoardGameEntryShowsOnFrenchDevicesOnly) {
    // The device language is part of the setup, so each one needs a game started anew.
    for (const auto& [lang, shown] : {std::pair{"fr", true}, std::pair{"en", false}, std::pair{"de", false}}) {
        auto setup = GameHarness::Setup::Stored({{"CurrentLevelIndex", 5}, {"ZORVIC", 0}});
        setup.lang = lang;
        GameHarness game(setup);
        game.RunFrames(5);
        EXPECT_EQ(game.Game().home->_boardGame->activeSelf(), shown) << lang;
        // A hidden entry cannot be tapped, so the navigation is checked for French alone.
        if (!shown) continue;
        game.Tap(game.Game().home->_boardGame);
        ASSERT_TRUE(game.RunUntil([&] { return game.ViewName() == "BoardGame"; }, 10));
    }
}

}  // namespace
}  // namespace zorvic::test
