/*
 * Runs the ads manager inside the whole game against a fake ads service, on which each test
 * triggers the loads, failures, closings, rewards and impressions itself. Requests go in through
 * AdsManagerAbstract, and the outcome is read from the fake's counters and from how often the
 * follow-up ran. For interstitials, the waiting caller must be released exactly once, whether the
 * ad is shown, skipped or fails; a video's follow-up depends on the reward. The last test checks
 * that the game's views leave room for the banner.
 */
#include <gtest/gtest.h>

#include "engine/platform/Clock.h"
#include "engine/core/Scene.h"
#include "game/services/AdsManagerAbstract.h"
#include "game/presentation/Toast.h"
#include "game/services/BannerArea.h"
#include "game/root/GameController.h"
#include "game/common/PreferenceKeys.h"
#include "game/store/StoreManager.h"
#include "harness/GameHarness.h"
#include "sdk/Services.h"

namespace zorvic::test {
namespace {

// The whole game on the fake ads; the shipped defaults wait 60 s between
// interstitials. Tests here move the clock by hand and run no frames in
// between, so the seconds are exact.
class AdsManagerTest : public ::testing::Test {
protected:
    // Declared first because the references below are bound to objects that exist once the game
    // has been built.
    GameHarness game{GameHarness::Setup::Stored({{"ZORVIC", 0}, {"CurrentLevelIndex", 5}})};
    AdsManagerAbstract& ads = *game.Game().gameController->AdsManager();
    sdk::FakeAdsService& sdkAds = sdk::Services::Fakes().ads;
    int followUps = 0;
    AdsManagerAbstract::Onclose followUp = [this] { ++followUps; };
};

TEST_F(AdsManagerTest, AFailedBannerIsAskedForAgainLaterAndLaterUntilOneLoads) {
    const sdk::AdError noFill{509, "No ads to show"};
    // Seconds after each failure until the next request: 1, 2, 4, then back to 1 once one loaded.
    for (const double wait : {1.0, 2.0, 4.0}) {
        const int loads = sdkAds.bannerLoads;
        sdkAds.BannerLoadFailed(noFill);
        // Counting 60 frames to the second, a wait of 1 s is checked after 58 frames, when no
        // request may have gone out, and again after 61, when one must have.
        game.RunFrames(static_cast<int>(wait * 60) - 2);
        EXPECT_EQ(sdkAds.bannerLoads, loads) << wait;
        game.RunFrames(3);
        EXPECT_EQ(sdkAds.bannerLoads, loads + 1) << wait;
    }
    sdkAds.CompleteBannerLoad();
    // Counted after the load, so only the retry shows up. 61 frames are enough only if the wait
    // has gone back to 1 s; another doubling would make it 8 s.
    const int loads = sdkAds.bannerLoads;
    sdkAds.BannerLoadFailed(noFill);
    game.RunFrames(61);
    EXPECT_EQ(sdkAds.bannerLoads, loads + 1);
}

TEST_F(AdsManagerTest, AVideoAskedForWithNoneAvailableSaysSo) {
    sdkAds.SetRewardedAvailable(false);
    ads.ShowRewardVideo(followUp);
    const Toast& toast = *Toast::Instance();
    EXPECT_TRUE(toast.IsShowing());
    EXPECT_EQ(toast.Text(), "No video available right now. Try again later.");
    // Three seconds at 60 frames each, long enough for the toast to go away by itself.
    game.RunFrames(180);
    EXPECT_FALSE(toast.IsShowing());
    EXPECT_EQ(followUps, 0);
}

TEST_F(AdsManagerTest, InterstitialWaitsStrictlyMoreThanTheInterval) {
    const struct {
        double secondsSinceLast;
        bool shown;
    } cases[] = {{60, false}, {61, true}};
    for (const auto& c : cases) {
        sdkAds.MakeInterstitialReady();
        // Starts the interval again from the current time, so each case measures just its own
        // advance.
        AdsManagerAbstract::SetTimerPub();
        engine::Clock::Advance(c.secondsSinceLast);
        const int shows = sdkAds.interstitialShows;
        followUps = 0;
        EXPECT_EQ(ads.ShowInterstitial(followUp), c.shown) << c.secondsSinceLast;
        EXPECT_EQ(sdkAds.interstitialShows - shows, c.shown ? 1 : 0) << c.secondsSinceLast;
        // Not shown: the caller moves on at once. Shown: only when the ad closes.
        EXPECT_EQ(followUps, c.shown ? 0 : 1) << c.secondsSinceLast;
        // In the shown case this close delivers the follow-up. In the skipped case it has already
        // run, and the close must not run it a second time.
        sdkAds.CloseInterstitial();
        EXPECT_EQ(followUps, 1) << c.secondsSinceLast;
    }
}

TEST_F(AdsManagerTest, FreshInstallShowsTheFirstDueInterstitialAndARewardRestartsTheInterval) {
    // The first ad is due only because no earlier time is stored; a leftover value would make the
    // result depend on the clock.
    ASSERT_FALSE(Prefs::Has("LAST_TIME_PUB_OPEN"));
    sdkAds.MakeInterstitialReady();
    EXPECT_TRUE(ads.ShowInterstitial(followUp));
    EXPECT_EQ(sdkAds.interstitialShows, 1);

    engine::Clock::Advance(3600);
    sdkAds.SetRewardedAvailable(true);
    ads.ShowRewardVideo(followUp);
    sdkAds.GrantReward();
    EXPECT_EQ(followUps, 1);
    // The last interstitial is more than an hour old by now, so a refusal 30 s after the reward
    // can only come from the reward having restarted the 60 s interval.
    engine::Clock::Advance(30);
    sdkAds.MakeInterstitialReady();
    EXPECT_FALSE(ads.ShowInterstitial(followUp));
    EXPECT_EQ(sdkAds.interstitialShows, 1);
    // One came from the reward and one from the refusal, which lets the caller go on at once. The
    // first interstitial was never closed, so it added none.
    EXPECT_EQ(followUps, 2);
}

TEST_F(AdsManagerTest, WithNothingToShowTheFollowUpRunsAtOnceOrNeverForVideos) {
    // No interstitial loaded: answered true, the caller goes on.
    sdkAds.interstitialReady = false;
    // So a true result does not mean that an ad is on screen.
    EXPECT_TRUE(ads.ShowInterstitial(followUp));
    EXPECT_EQ(followUps, 1);
    // No video: nothing happens, but the request is still announced.
    int started = 0;
    ads.RewardAdStartAction += [&] { ++started; };
    sdkAds.SetRewardedAvailable(false);
    EXPECT_FALSE(ads.RewardVideoReady());
    ads.ShowRewardVideo(followUp);
    // A reward with no video behind it must not run the follow-up; the count below stays at the
    // one from the interstitial.
    sdkAds.GrantReward();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(sdkAds.rewardedShows.empty());
    EXPECT_EQ(followUps, 1);
}

TEST_F(AdsManagerTest, AFailedShowStillLetsTheWaitingScreenMoveOn) {
    sdkAds.MakeInterstitialReady();
    ASSERT_TRUE(ads.ShowInterstitial(followUp));
    sdkAds.InterstitialShowFailed(sdk::AdError{509, "No ads to show"});
    // After a failed show no close event will follow, so the failure itself has to release the
    // caller, who would otherwise wait forever.
    EXPECT_EQ(followUps, 1);
}

TEST_F(AdsManagerTest, RemovedAdsSkipInterstitialsAndTheBanner) {
    // Checked first, so that the 0 further down is known to come from RemoveAds.
    ASSERT_EQ(ads.HeigthBanner(), 150);
    sdkAds.CompleteBannerLoad();
    game.Game().storeManager->RemoveAds();
    sdkAds.MakeInterstitialReady();
    EXPECT_FALSE(ads.ShowInterstitial(followUp));
    // Refusing the ad must not hold up the player, so the follow-up still runs.
    EXPECT_EQ(followUps, 1);
    EXPECT_EQ(sdkAds.interstitialShows, 0);
    EXPECT_EQ(ads.HeigthBanner(), 0);
    EXPECT_FALSE(ads.BannerHeigthReady());
    EXPECT_FALSE(ads.ShowBanner());
    EXPECT_FALSE(sdkAds.bannerVisible);
}

TEST_F(AdsManagerTest, SeveralFocusChangesStillDeliverEachEventOnce) {
    for (bool focus : {false, true, false, true}) game.Scene().SendApplicationFocus(focus);
    // Every focus change starts the SDK again and asks for an interstitial.
    EXPECT_EQ(sdkAds.appKeys.size(), 5u);
    EXPECT_EQ(sdkAds.appKeys.back(), "dev-desktop-ads");

    // If each of the five starts added its own listeners, a single event would arrive several
    // times. Each event below is therefore sent once and must count once.
    int rewarded = 0;
    ads.RewardSucessActionConstante += [&] { ++rewarded; };
    sdkAds.SetRewardedAvailable(true);
    ads.ShowRewardVideo(followUp);
    sdkAds.GrantReward();
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(followUps, 1);

    const int loads = sdkAds.interstitialLoads;
    sdkAds.CloseInterstitial();
    // Closing one interstitial asks for exactly one replacement.
    EXPECT_EQ(sdkAds.interstitialLoads - loads, 1);

    const size_t logged = sdk::Services::Fakes().remoteConfig.events().size();
    sdkAds.SendImpression(sdk::ImpressionData{});
    EXPECT_EQ(sdk::Services::Fakes().remoteConfig.events().size() - logged, 1u);
}

TEST_F(AdsManagerTest, ImpressionIsLoggedWithItsSixParametersInOrder) {
    using Params = sdk::AnalyticsParams;
    sdk::ImpressionData full;
    full.adNetwork = "house";
    full.adUnit = "interstitial";
    full.instanceName = "Desktop house ads";
    full.revenue = 0.0125;
    const struct {
        // Missing fields do not shorten the event: empty data still gives all six parameters, with
        // fallback texts and a value of 0.0.
        sdk::ImpressionData data;
        Params expected;
    } cases[] = {
        {full,
         {{"ad_platform", std::string("zorvic-desktop")},
          {"ad_source", std::string("house")},
          {"ad_unit_name", std::string("interstitial")},
          {"ad_format", std::string("Desktop house ads")},
          {"currency", std::string("USD")},
          {"value", 0.0125}}},
        {sdk::ImpressionData{},
         {{"ad_platform", std::string("zorvic-desktop")},
          {"ad_source", std::string("No ad_network")},
          {"ad_unit_name", std::string("No ad_unit")},
          {"ad_format", std::string("No instance_name")},
          {"currency", std::string("USD")},
          {"value", 0.0}}},
    };
    // Bound by reference to the live log, so back() and size() follow each impression as it is
    // added.
    const auto& events = sdk::Services::Fakes().remoteConfig.events();
    for (const auto& c : cases) {
        sdkAds.SendImpression(c.data);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().name, "custom_ad_impression");
        EXPECT_EQ(events.back().params, c.expected);
    }
    // No data, no event.
    const size_t count = events.size();
    // Not the same as an empty ImpressionData, which is logged with its fallback texts.
    sdkAds.ImpressionDataSuccess(std::nullopt);
    EXPECT_EQ(events.size(), count);
}

TEST(BannerAreaTest, TheViewsStopAboveTheBannersPlaceholder) {
    const struct {
        int adsRemoved;
        float height;
    } cases[] = {{0, 150}, {1, 0}};
    for (const auto& c : cases) {
        // The removed-ads flag is part of the stored setup a game starts from, so each case needs
        // a new game.
        GameHarness game(
            GameHarness::Setup::Stored({{"ZORVIC", 0}, {"CurrentLevelIndex", 5}, {"ADSREMOVED", c.adsRemoved}}));
        game.RunFrames(2);
        EXPECT_EQ(game.Scene().FindObjectOfType<BannerArea>()->Heigth(), c.height);
        const auto corners = game.Game().views->Transform().WorldCorners();
        // Corner 0 is on the lower edge and corner 1 on the upper one: the bottom rises by the
        // banner's 150 while the top stays at 1920.
        EXPECT_NEAR(corners[0].y, c.height, 0.5f) << c.adsRemoved;
        EXPECT_NEAR(corners[1].y, 1920, 0.5f) << c.adsRemoved;
    }
}

}  // namespace
}  // namespace zorvic::test
