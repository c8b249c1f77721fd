/*
 * Plays the shop against fake purchase and ad services. A tap makes the game send its request, the
 * test then has the fake answer, and the balances, the offer's visibility and the stored video
 * time are checked. The fakes answer only when told to, which lets a test look at the state
 * between request and answer. Time moves in two ways: frames carry the coin flight and the fades,
 * while Clock::Advance jumps through the day-long cooldown.
 */
#include <gtest/gtest.h>

#include "engine/platform/Clock.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/root/GameController.h"
#include "game/common/PreferenceKeys.h"
#include "game/store/StoreButton.h"
#include "game/store/StoreManager.h"
#include "game/store/VideoInApp.h"
#include "game/services/AdsManagerAbstract.h"
#include "harness/GameHarness.h"
#include "sdk/Services.h"

namespace zorvic::test {
namespace {

// GoogleTest builds a new fixture for each test, so each one starts with 200 pieces and the shop
// open. The store and the rewarded video are made ready before the shop opens.
class ShopScenarioTest : public ::testing::Test {
protected:
    ShopScenarioTest() : game(GameHarness::Setup::Stored({{"CurrentLevelIndex", 5}, {"ZORVIC", 0}, {"PIECE", 200}})) {
        sdk::Services::Fakes().purchases.CompleteInitialize();
        sdk::Services::Fakes().ads.SetRewardedAvailable(true);
        game.Game().gameController->OpenBoutique();
        game.RunFrames(5);
    }

    StoreManager& Store() { return *game.Game().storeManager; }
    VideoInApp& Offer() { return *Store()._Video; }
    engine::GameObject* Shop() { return game.Game().shopView; }
    // A card's object is named after its product id, so the id serves both to find the card and to
    // check the purchase request.
    engine::GameObject* Card(const std::string& productId) { return Shop()->Find(productId); }
    std::string CounterText() {
        return Shop()->Find("Coins")->GetComponent<StoreButton>()->_Text->text();
    }
    // Taps the offer and waits for the coin flight and the fade-out to end.
    void WatchTheVideo() {
        game.Tap(Offer().gameObject());
        // The tap must have reached the ad service before a reward can be granted for it.
        ASSERT_FALSE(sdk::Services::Fakes().ads.rewardedShows.empty());
        sdk::Services::Fakes().ads.GrantReward();
        ASSERT_TRUE(game.RunUntil([&] { return !Offer().IsShown(); }, 200));
    }

    GameHarness game;
};

// The pack adds 1000 pieces and the video 100, so the balance goes 200, 1200, 1300. Indice stays
// at 3 after the video, which pays pieces only.
TEST_F(ShopScenarioTest, BuyingAPackAndWatchingTheVideoChangeTheBalancesOnce) {
    ASSERT_EQ(game.ViewName(), "Shop");
    EXPECT_EQ(game.FindByText("€ 2.99") != nullptr, true);
    ASSERT_TRUE(Offer().IsShown());

    game.Tap(Card("zorvic.coins.medium"));
    auto& purchases = sdk::Services::Fakes().purchases;
    // The whole list is compared, so a second request from the same tap would fail too.
    ASSERT_EQ(purchases.purchaseRequests, std::vector<std::string>{"zorvic.coins.medium"});
    purchases.SucceedPurchase("zorvic.coins.medium");
    game.RunFrames(2);
    EXPECT_EQ(Store().Pieces(), 1200);
    EXPECT_EQ(Store().Indice(), 3);
    // Searched for, not compared, so the counter may show other text around the number.
    EXPECT_NE(CounterText().find("1200"), std::string::npos);

    WatchTheVideo();
    EXPECT_EQ(Store().Pieces(), 1300);
    EXPECT_EQ(Store().Indice(), 3);
    EXPECT_NE(CounterText().find("1300"), std::string::npos);
    EXPECT_TRUE(Prefs::GetTicks(PrefKey::StoreVideo).has_value());

    // Nothing more arrives later, and the offer stays away during its cooldown.
    game.RunFrames(60);
    EXPECT_EQ(Store().Pieces(), 1300);
    EXPECT_FALSE(Offer().IsShown());
}

// The video's coins and its cooldown land together when the reward is
// granted, before the flight: a game closed mid-flight keeps the coins and
// does not offer the video again at once.
TEST_F(ShopScenarioTest, TheVideoCoinsAndItsCooldownLandTogetherBeforeTheFlight) {
    const int before = Store().Pieces();
    game.Tap(Offer().gameObject());
    sdk::Services::Fakes().ads.GrantReward();
    // A single frame is enough for the payout but too short for the flight, as the offer still
    // being shown confirms.
    game.RunFrames(1);
    EXPECT_TRUE(Offer().IsShown());
    EXPECT_EQ(Store().Pieces(), before + Offer()._CoinGain);
    EXPECT_TRUE(Prefs::GetTicks(PrefKey::StoreVideo).has_value());
    // Being shown and being available are separate: the offer is still on screen here, yet can't
    // be activated again.
    EXPECT_FALSE(Offer().CanBeActivate());
}

TEST_F(ShopScenarioTest, TheOfferComesBackFadedInTheFrameAfterItsCooldown) {
    WatchTheVideo();
    // The cooldown is 86400 seconds. Advancing 86399 leaves one second, which the countdown must
    // show as 0:00:01; the next advance reaches the limit exactly.
    engine::Clock::Advance(86400 - 1);
    game.RunFrames(1);
    EXPECT_FALSE(Offer().IsShown());
    // Its place tells when it comes back.
    EXPECT_NE(game.FindByText("Free coins again in 0:00:01"), nullptr) << testing::PrintToString(game.VisibleTexts());
    engine::Clock::Advance(1);
    game.RunFrames(1);
    ASSERT_TRUE(Offer().IsShown());
    auto* group = Offer().gameObject()->GetComponent<engine::CanvasGroup>();
    EXPECT_LT(group->alpha, 1.0f);  // fading in, the shop being open
    game.RunFrames(30);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(Offer().IsInteractable());
}

TEST_F(ShopScenarioTest, AVideoClosedEarlyPaysNothingAndStoresNoTime) {
    game.Tap(Offer().gameObject());
    EXPECT_FALSE(Offer().IsInteractable());  // the launch is pending
    sdk::Services::Fakes().ads.CloseRewardedVideo();
    // A second's worth of frames gives a late payout the chance to appear. With no time stored
    // there is no cooldown, so the offer stays.
    game.RunFrames(60);
    EXPECT_EQ(Store().Pieces(), 200);
    EXPECT_FALSE(Prefs::GetTicks(PrefKey::StoreVideo).has_value());
    EXPECT_TRUE(Offer().IsShown());
}

TEST_F(ShopScenarioTest, BuyingAdRemovalHidesTheBannerForGood) {
    auto& ads = sdk::Services::Fakes().ads;
    ads.CompleteBannerLoad();
    game.RunFrames(2);
    // The banner has to be visible first, or its absence after the purchase would prove nothing.
    ASSERT_TRUE(ads.bannerVisible);
    sdk::Services::Fakes().purchases.SucceedPurchase("zorvic.remove_ads");
    game.RunFrames(5);
    EXPECT_TRUE(Store().Adsremoved());
    EXPECT_FALSE(ads.bannerVisible);
    bool closed = false;
    // With ads removed no interstitial is shown, but the callback still runs, so a caller that
    // waits for the closing can go on.
    EXPECT_FALSE(game.Game().gameController->AdsManager()->ShowInterstitial([&] { closed = true; }));
    EXPECT_TRUE(closed);
    // Rewarded videos are still offered.
    EXPECT_TRUE(Offer().IsShown());
    EXPECT_TRUE(Offer().IsInteractable());
}

}  // namespace
}  // namespace zorvic::test
