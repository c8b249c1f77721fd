/*
 * Checks the fake services that other tests run the game against, and the registry that hands them
 * out. Code under test calls the services through the registry, while the test completes or fails
 * each pending operation through the fake itself. Tasks therefore stay unfinished until the test
 * decides their outcome.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "SdkTestSupport.h"
#include "sdk/Services.h"

using namespace sdk;

namespace {

class FakesTest : public ::testing::Test {
protected:
    void SetUp() override { Services::UseFakes(); }
    void TearDown() override { Services::Reset(); }

    sdktest::SceneDriver driver;
};

TEST_F(FakesTest, RegistryHandsOutTheFakesAndRefusesUseBeforeAChoice) {
    EXPECT_EQ(&Services::Ads(), &Services::Fakes().ads);
    EXPECT_EQ(&Services::Review(), &Services::Fakes().review);
    // Without a chosen set of services, access throws instead of returning something unusable.
    // TearDown resets once more, so a repeated Reset has to be harmless.
    Services::Reset();
    EXPECT_THROW(Services::RemoteConfig(), std::logic_error);
    EXPECT_THROW(Services::Fakes(), std::logic_error);
}

TEST_F(FakesTest, RemoteConfigWaitsForTheTest) {
    FakeRemoteConfigService& remote = Services::Fakes().remoteConfig;
    engine::Task<DependencyStatus> check = Services::RemoteConfig().CheckAndFixDependencies();
    EXPECT_FALSE(check.IsReady());
    // Returns whether a check was waiting: true here, then false below, because the first call
    // already finished the only one.
    EXPECT_TRUE(remote.CompleteDependencyCheck(DependencyStatus::UnavailableUpdateRequired));
    EXPECT_EQ(check.Result(), DependencyStatus::UnavailableUpdateRequired);
    EXPECT_FALSE(remote.CompleteDependencyCheck(DependencyStatus::Available));

    Services::RemoteConfig().SetDefaults({{"trash_joker_cost", "40"}});
    // Live values wait for a successful fetch: after the failed one the default 40 still applies,
    // and after the next one 55 does.
    remote.SetLiveValues({{"trash_joker_cost", 55}});
    engine::Task<bool> failed = Services::RemoteConfig().FetchAndActivate();
    remote.CompleteFetch(false);
    EXPECT_FALSE(failed.Result());
    EXPECT_EQ(Services::RemoteConfig().GetValueAsDouble("trash_joker_cost"), 40);
    engine::Task<bool> fetched = Services::RemoteConfig().FetchAndActivate();
    remote.CompleteFetch(true);
    EXPECT_TRUE(fetched.Result());
    EXPECT_EQ(Services::RemoteConfig().GetValueAsDouble("trash_joker_cost"), 55);

    std::vector<std::string> tokens;
    Services::RemoteConfig().TokenReceived += [&tokens](const std::string&, const std::string& t) { tokens.push_back(t); };
    remote.SendToken("sender", "tok");
    EXPECT_EQ(tokens, (std::vector<std::string>{"tok"}));
}

TEST_F(FakesTest, AdsPurchasesAndReviewFollowTheTest) {
    // This copy still controls the registered services: what is set through it is seen through the
    // registry.
    FakeServices fakes = Services::Fakes();
    std::vector<std::string> seen;
    Services::Ads().RewardedVideoRewarded += [&seen](const AdPlacement& p) { seen.push_back("reward " + p.name); };
    Services::Purchases().PurchaseSucceeded += [&seen](const std::string& id, const std::string&) {
        seen.push_back("bought " + id);
    };

    EXPECT_FALSE(Services::Ads().IsRewardedVideoAvailable());
    fakes.ads.SetRewardedAvailable(true);
    Services::Ads().ShowRewardedVideo("Welcome");
    // Showing the video grants nothing; the reward comes only when the test gives it.
    EXPECT_TRUE(seen.empty());
    fakes.ads.GrantReward();

    Services::Purchases().Initialize({{"no_ads", ProductType::NonConsumable, {}, "No ads", "", "3,99"}});
    // Initialising only starts the process, and the store is not ready until the test completes
    // it.
    EXPECT_FALSE(Services::Purchases().IsInitialized());
    fakes.purchases.CompleteInitialize();
    Services::Purchases().InitiatePurchase("no_ads");
    fakes.purchases.SucceedPurchase("no_ads");
    // A successful purchase also marks the product itself as owned, besides raising the event.
    EXPECT_TRUE(Services::Purchases().FindProduct("no_ads")->hasReceipt);
    EXPECT_EQ(seen, (std::vector<std::string>{"reward Welcome", "bought no_ads"}));

    engine::Task<ReviewTicketResult> ticket = Services::Review().RequestReviewFlow();
    EXPECT_FALSE(ticket.IsReady());
    // A refused request still completes its task, with the reason in the result.
    fakes.review.CompleteRequest({false, "offline", {}});
    EXPECT_EQ(ticket.Result().error, "offline");
}

}  // namespace
