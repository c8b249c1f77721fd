/*
 * Runs the desktop ads service in a test scene, where it draws its own video, interstitial and
 * banner as scene objects. Start creates the service, records its events in vectors and
 * initialises it; the tests then show an ad, advance time and look at the scene and the recorded
 * events. Rewards, impressions and the other events are kept in separate vectors, so the order
 * between them is not checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SdkTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/ads/DesktopAdsService.h"

using sdk::AdPlacement;
using sdk::AdsDesktopSettings;
using sdk::DesktopAdsService;

namespace {

class AdsDesktopTest : public ::testing::Test {
protected:
    // Handlers are attached before Init so that they are in place for whatever it raises. One
    // frame later the events are cleared, and a test sees only those its own calls cause.
    void Start(AdsDesktopSettings settings = {}) {
        ads = std::make_unique<DesktopAdsService>(settings);
        ads->RewardedVideoRewarded += [this](const AdPlacement& p) { rewards.push_back(p); };
        ads->RewardedVideoClosed += [this] { events.push_back("video closed"); };
        ads->RewardedVideoShowFailed += [this](const sdk::AdError&) { events.push_back("video failed"); };
        ads->RewardedVideoAvailabilityChanged += [this](bool on) { events.push_back(on ? "available" : "unavailable"); };
        ads->InterstitialReady += [this] { events.push_back("interstitial ready"); };
        ads->InterstitialClosed += [this] { events.push_back("interstitial closed"); };
        ads->ImpressionDataSuccess += [this](const std::optional<sdk::ImpressionData>& d) {
            // Absent impression data is ignored, while data without an ad unit is recorded as "?".
            if (d) impressions.push_back(d->adUnit.value_or("?"));
        };
        ads->Init("desktop-key");
        driver.Frames(1);
        events.clear();
    }
    // Invokes the click handler directly, with no test of whether the button is visible or
    // covered, so visibility has to be checked separately. A failed assertion here leaves Tap
    // only, not the calling test.
    void Tap(const std::string& buttonName) {
        engine::GameObject* object = driver.Find(buttonName);
        ASSERT_NE(object, nullptr) << buttonName;
        object->GetComponent<engine::Button>()->onClick.Invoke();
    }
    std::string Countdown() const { return driver.Find("Countdown")->GetComponent<engine::Text>()->text(); }

    // Declared before the service and so destroyed after it: the scene outlives the ads drawn in
    // it.
    sdktest::SceneDriver driver;
    std::unique_ptr<DesktopAdsService> ads;
    std::vector<AdPlacement> rewards;
    std::vector<std::string> events;
    std::vector<std::string> impressions;
};

TEST_F(AdsDesktopTest, RewardedVideoGrantsItsRewardWhenTheCountdownEnds) {
    Start();
    ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    ads->ShowRewardedVideo("StoreVideo");
    ASSERT_NE(driver.Find("SponsorCard"), nullptr);
    EXPECT_EQ(driver.LastOnCanvas()->name(), "AdOverlay");

    // The video lasts 5 s. At 4.5 s the bar is filled to 4.5 / 5 = 0.9, and the remaining 0.5 s is
    // displayed rounded up to 1.
    driver.RunSeconds(4.5);
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(Countdown(), "Reward in 1 s");
    EXPECT_NEAR(driver.Find("Fill")->Transform().anchorMax.x, 0.9f, 0.01f);
    EXPECT_EQ(impressions, (std::vector<std::string>{"rewarded_video"}));

    // Brings the total to 5.1 s, just past the end.
    driver.RunSeconds(0.6);
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].name, "StoreVideo");
    // A video is unavailable while it is displayed and becomes available again after closing.
    EXPECT_EQ(events, (std::vector<std::string>{"unavailable", "video closed", "available"}));
    EXPECT_EQ(driver.Find("SponsorCard"), nullptr);
    EXPECT_TRUE(ads->IsRewardedVideoAvailable());
}

TEST_F(AdsDesktopTest, ClosingTheVideoEarlyGrantsNothing) {
    Start();
    ads->ShowRewardedVideo("Continue");
    driver.RunSeconds(2);
    Tap("CloseButton");
    // Goes well past the full length, so a countdown still running after the close would grant its
    // reward here.
    driver.RunSeconds(5);
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(std::count(events.begin(), events.end(), "video closed"), 1);
    EXPECT_EQ(driver.Find("SponsorCard"), nullptr);
}

TEST_F(AdsDesktopTest, SwitchedOffVideosAreNeverAvailable) {
    AdsDesktopSettings settings;
    settings.videosAvailable = false;
    Start(settings);
    EXPECT_FALSE(ads->IsRewardedVideoAvailable());
    ads->ShowRewardedVideo("StoreVideo");
    driver.Frames(1);
    // The failure is the sole event: no closing follows, as no video was opened.
    EXPECT_EQ(events, (std::vector<std::string>{"video failed"}));
    EXPECT_EQ(driver.Find("SponsorCard"), nullptr);
}

TEST_F(AdsDesktopTest, InterstitialClosesThroughItsButtonAndCoversLaterViews) {
    Start();
    ads->LoadInterstitial();
    EXPECT_FALSE(ads->IsInterstitialReady());
    // Loading finishes on a later frame, not within the call, hence the check on both sides of
    // this step.
    driver.Frames(1);
    ASSERT_TRUE(ads->IsInterstitialReady());

    // A view created after the overlay still ends up under it.
    driver.scene.CreateObject("LateView");
    ads->ShowInterstitial();
    EXPECT_EQ(driver.LastOnCanvas()->name(), "AdOverlay");
    // Showing uses up the loaded interstitial; another needs a new load.
    EXPECT_FALSE(ads->IsInterstitialReady());

    // The close button stays hidden at first: absent at 0.5 s, present at 1.1 s.
    driver.RunSeconds(0.5);
    EXPECT_FALSE(driver.Find("CloseButton")->activeSelf());
    driver.RunSeconds(0.6);
    EXPECT_TRUE(driver.Find("CloseButton")->activeSelf());
    Tap("CloseButton");
    driver.Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"interstitial ready", "interstitial closed"}));
    EXPECT_EQ(driver.Find("PromoCard"), nullptr);
    EXPECT_EQ(impressions, (std::vector<std::string>{"interstitial"}));
}

TEST_F(AdsDesktopTest, BannerIsAStripOfItsHeightAtTheBottom) {
    Start();
    float loadedHeight = 0;
    ads->BannerLoaded += [&loadedHeight](float h) { loadedHeight = h; };
    ads->LoadBanner();
    driver.Frames(1);
    EXPECT_EQ(loadedHeight, 150);
    EXPECT_EQ(ads->BannerHeight(), 150);
    engine::GameObject* banner = driver.Find("Banner");
    ASSERT_NE(banner, nullptr);
    // Corners run from bottom left to top left to top right, so these give the bottom edge, the
    // height of 150 and the full width of 1080.
    const auto corners = banner->Transform().WorldCorners();
    EXPECT_FLOAT_EQ(corners[0].y, 0);
    EXPECT_FLOAT_EQ(corners[1].y, 150);
    EXPECT_FLOAT_EQ(corners[2].x - corners[1].x, 1080);

    ads->HideBanner();
    // Hiding deactivates the banner and keeps the object, so the same pointer remains usable when
    // it is shown again.
    EXPECT_FALSE(banner->activeInHierarchy());
    ads->ShowBanner();
    EXPECT_TRUE(banner->activeInHierarchy());
}

TEST_F(AdsDesktopTest, HouseAdsShowTheTextsTheGameGives) {
    AdsDesktopSettings settings;
    settings.texts.rewardIn = "Récompense dans {0} s";
    settings.texts.sponsorTitle = "Pause sponsorisée";
    Start(settings);
    // An empty placement name still shows the video.
    ads->ShowRewardedVideo("");
    driver.RunSeconds(4.5);
    // The {0} in the given text is replaced by the seconds left, 0.5 s counting as 1.
    EXPECT_EQ(Countdown(), "Récompense dans 1 s");
    EXPECT_EQ(driver.Find("SponsorCard")->Find("Title")->GetComponent<engine::Text>()->text(), "Pause sponsorisée");
}

}  // namespace
