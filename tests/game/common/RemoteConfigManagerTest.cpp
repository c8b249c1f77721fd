/*
 * Drives RemoteConfigManager against a fake remote config service, whose steps the tests finish by
 * hand. Init starts a dependency check; once that reports Available the defaults are handed over,
 * then a fetch runs, and its end raises RemoteInitialisationEnd. Frames are run after each
 * completion so the manager can react before the next step. Reads go through GetRemoteData, which
 * falls back on the texts in _RemoteSetting.
 */
#include "game/common/RemoteConfigManager.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/GameTestScene.h"
#include "sdk/Services.h"

namespace zorvic::test {
namespace {

class RemoteConfigManagerTest : public ::testing::Test {
protected:
    // Member initialisers run before this body, so the scene and the manager exist before the
    // fakes are installed; Init is called later, from the tests.
    RemoteConfigManagerTest() { sdk::Services::UseFakes(); }
    ~RemoteConfigManagerTest() override { sdk::Services::Reset(); }

    GameTestScene env;
    // Uses env in its initialiser, so it must stay declared after it.
    RemoteConfigManager* remote = env.scene->CreateObject("remote")->AddComponent<RemoteConfigManager>();
    sdk::FakeRemoteConfigService& fake() { return sdk::Services::Fakes().remoteConfig; }
};

TEST_F(RemoteConfigManagerTest, DefaultsAnswerUntilReadyIncludingOddNumberTexts) {
    // Spaces around a number and thousands commas are accepted: " 1,000 " reads as 1000.
    remote->_RemoteSetting = RemoteConfigSetting::FromJson(
        R"({"trash_joker_cost": "25", "first_ad_level": " 1,000 ", "initial_coin_count": "100.9",
            "interval_between_ads": "sixty"})");
    EXPECT_EQ(remote->GetRemoteData(RemoteKEY::trash_joker_cost), 25);
    EXPECT_EQ(remote->GetRemoteData(RemoteKEY::first_ad_level), 1000);
    EXPECT_EQ(static_cast<int>(remote->GetRemoteData(RemoteKEY::initial_coin_count)), 100);
    // Emptied first so that the message found below can only come from the next read.
    engine::Log::ClearLastLines();
    EXPECT_EQ(remote->GetRemoteData(RemoteKEY::interval_between_ads), 0);
    EXPECT_NE(engine::Log::LastLines().find("does not parse to a double"), std::string::npos);
    EXPECT_EQ(remote->GetRemoteData(RemoteKEY::shuffle_joker_cost), 0);  // not listed
}

TEST_F(RemoteConfigManagerTest, InitHandsOverDefaultsFetchesAndAnnouncesTheEnd) {
    remote->_RemoteSetting = RemoteConfigSetting::FromJson(R"({"trash_joker_cost": "25"})");
    int ended = 0;
    remote->RemoteInitialisationEnd += [&] { ++ended; };
    remote->Init();
    EXPECT_FALSE(remote->IsReady());
    ASSERT_TRUE(fake().CompleteDependencyCheck(sdk::DependencyStatus::Available));
    env.Frames(2);
    // Ready comes with the dependency check, before the defaults are confirmed or a fetch has
    // ended.
    EXPECT_TRUE(remote->IsReady());
    EXPECT_EQ(fake().defaults().at("trash_joker_cost"), "25");
    ASSERT_TRUE(fake().CompleteSetDefaults());
    env.Frames(2);
    // The live 40 must not show: the fetch fails, so the read below still gives the default 25.
    fake().SetLiveValues({{"trash_joker_cost", 40}});
    ASSERT_TRUE(fake().CompleteFetch(false));  // a failed fetch still ends the start
    env.Frames(2);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(remote->GetRemoteData(RemoteKEY::trash_joker_cost), 25);
}

TEST_F(RemoteConfigManagerTest, UnavailableServiceLeavesTheDefaultsAndNeverEnds) {
    remote->_RemoteSetting = RemoteConfigSetting::FromJson(R"({"initial_coin_count": "150"})");
    int ended = 0;
    remote->RemoteInitialisationEnd += [&] { ++ended; };
    remote->Init();
    ASSERT_TRUE(fake().CompleteDependencyCheck(sdk::DependencyStatus::UnavailableMissing));
    env.Frames(3);
    EXPECT_FALSE(remote->IsReady());
    // Code waiting for RemoteInitialisationEnd gets no call in this case, though defaults can
    // still be read.
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(remote->GetRemoteData(RemoteKEY::initial_coin_count), 150);
}

TEST_F(RemoteConfigManagerTest, DefaultsAssetSkipsUnknownKeysAndKeepsNumbersAsText) {
    auto setting = RemoteConfigSetting::FromJson(R"({"first_ad_level": 3, "bogus": 1, "trash_joker_cost": "20"})");
    // Three entries go in and "bogus" is dropped, which leaves two.
    ASSERT_EQ(setting.Datas().size(), 2u);
    EXPECT_EQ(setting.Value(RemoteKEY::first_ad_level), "3");
    EXPECT_EQ(setting.DataToDict().size(), 2u);
    // Text that is not JSON gives a setting without values instead of throwing.
    EXPECT_FALSE(RemoteConfigSetting::FromJson("not json").Value(RemoteKEY::first_ad_level));
}

}  // namespace
}  // namespace zorvic::test
