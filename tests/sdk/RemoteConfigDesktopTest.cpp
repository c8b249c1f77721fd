/*
 * Runs the desktop remote config service against a local HTTP server and checks which value wins
 * for a key: a live value fetched now or kept from an earlier run, then the default, then 0. Each
 * Start builds a new service over the same temporary data folder, so a second Start acts as the
 * next run of the game. The last test covers the analytics log that the same service writes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SdkTestSupport.h"
#include "harness/TestHttpServer.h"
#include "engine/platform/HttpClient.h"
#include "sdk/remoteconfig/DesktopRemoteConfigService.h"

using sdk::DesktopRemoteConfigService;

namespace {

constexpr const char* kRemotePath = "/zorvic/remote_config.json";

class RemoteConfigDesktopTest : public ::testing::Test {
protected:
    // Defaults are given as text and set before any fetch, so every test starts with 3 and 100 to
    // fall back on.
    std::unique_ptr<DesktopRemoteConfigService> Start(const std::string& baseUrl) {
        auto service = std::make_unique<DesktopRemoteConfigService>(baseUrl);
        service->SetDefaults({{"first_ad_level", "3"}, {"initial_coin_count", "100"}});
        return service;
    }
    std::unique_ptr<DesktopRemoteConfigService> Start() { return Start(server.BaseUrl()); }
    void Serve(int status, const std::string& body) { server.Route("GET", kRemotePath, {status, body}); }
    // Blocks until the HTTP requests are finished, for at most 60 s. The result is read only if
    // the task is ready, so false can mean a failed fetch or one that never finished, and the
    // latter also fails the test.
    bool Fetch(DesktopRemoteConfigService& service) {
        engine::Task<bool> done = service.FetchAndActivate();
        engine::HttpClient::Instance().WaitAll(60);
        EXPECT_TRUE(done.IsReady());
        return done.IsReady() && done.Result();
    }

    sdktest::SceneDriver driver;
    sdktest::TempDataDir data;
    zorvic::test::TestHttpServer server;
};

TEST_F(RemoteConfigDesktopTest, LiveValuesApplyAndAreKeptForTheNextRun) {
    Serve(200, R"({"first_ad_level": 7, "interval_between_ads": 90.5})");
    auto service = Start();
    // Building the service fetches nothing, so the default still applies.
    EXPECT_EQ(service->GetValueAsDouble("first_ad_level"), 3);
    ASSERT_TRUE(Fetch(*service));
    EXPECT_EQ(service->GetValueAsDouble("first_ad_level"), 7);
    EXPECT_EQ(service->GetValueAsDouble("interval_between_ads"), 90.5);
    // A key absent from the live values keeps its default, and one known to neither reads as 0.
    EXPECT_EQ(service->GetValueAsDouble("initial_coin_count"), 100);
    EXPECT_EQ(service->GetValueAsDouble("not_a_key"), 0);

    // The next run reads the kept values before any fetch...
    service = Start();
    EXPECT_EQ(service->GetValueAsDouble("first_ad_level"), 7);
    EXPECT_EQ(service->GetValueAsDouble("interval_between_ads"), 90.5);

    // ...and a later activation replaces them all.
    Serve(200, R"({"initial_coin_count": 5})");
    ASSERT_TRUE(Fetch(*service));
    // The new file lacks this key, so the kept 7 is gone and the default 3 returns. The interval
    // has no default and drops to 0.
    EXPECT_EQ(service->GetValueAsDouble("first_ad_level"), 3);
    EXPECT_EQ(service->GetValueAsDouble("interval_between_ads"), 0);
    EXPECT_EQ(service->GetValueAsDouble("initial_coin_count"), 5);
}

TEST_F(RemoteConfigDesktopTest, MissingOrBrokenRemoteFileLeavesValuesInForce) {
    struct Case {
        const char* name;
        int status;
        const char* body;
    };
    // Each row is rejected for a different reason: the status, the syntax, or the type of the
    // top-level value. The 500 row carries a valid body to show that the status alone is enough.
    const std::vector<Case> cases = {
        {"not found", 404, "not found"},
        {"server error", 500, R"({"first_ad_level": 1})"},
        {"broken json", 200, R"({"first_ad_level": )"},
        {"not an object", 200, "[1, 2, 3]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Serve(c.status, c.body);
        auto service = Start();
        EXPECT_FALSE(Fetch(*service));
        EXPECT_EQ(service->GetValueAsDouble("first_ad_level"), 3);
        // A rejected answer must leave no cache, or the next run, and the next case here, would
        // start from it.
        EXPECT_FALSE(engine::Storage::Exists(data.File(DesktopRemoteConfigService::kCacheFile)));
    }

    // Values kept from an earlier run survive a failed fetch too.
    Serve(200, R"({"first_ad_level": 9})");
    // This short-lived service exists to leave 9 in the cache for the one built below.
    ASSERT_TRUE(Fetch(*Start()));
    Serve(200, "garbage");
    auto service = Start();
    EXPECT_FALSE(Fetch(*service));
    EXPECT_EQ(service->GetValueAsDouble("first_ad_level"), 9);
}

TEST_F(RemoteConfigDesktopTest, UnreachableHostOrUnreadableCacheFallsBackToDefaults) {
    // Written before Start, so that the service meets a cache it cannot parse and has to ignore
    // it.
    ASSERT_TRUE(engine::Storage::WriteFileAtomic(data.File(DesktopRemoteConfigService::kCacheFile), "{oops"));
    // Port 1 on loopback refuses at once.
    auto service = Start("http://127.0.0.1:1");
    EXPECT_EQ(service->GetValueAsDouble("first_ad_level"), 3);
    EXPECT_FALSE(Fetch(*service));
    EXPECT_EQ(service->GetValueAsDouble("initial_coin_count"), 100);
}

// Surrounding spaces, a sign and an exponent are accepted, but the whole text must be a finite
// number: "12abc" gives 0, not 12.
TEST_F(RemoteConfigDesktopTest, DefaultsReadAsPlainNumbersOnly) {
    struct Case {
        const char* text;
        double expected;
    };
    const std::vector<Case> cases = {
        {"25", 25}, {" 12.5 ", 12.5}, {"+4", 4}, {"-2", -2}, {"1e3", 1000},
        {"", 0},    {"abc", 0},       {"12abc", 0}, {"inf", 0}, {"nan", 0},
    };
    auto service = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Setting the defaults again replaces the value of the same key, so one service can serve
        // all the cases.
        service->SetDefaults({{"key", c.text}});
        EXPECT_EQ(service->GetValueAsDouble("key"), c.expected);
    }
}

TEST_F(RemoteConfigDesktopTest, AnalyticsEventsAreAppendedInParameterOrder) {
    auto service = Start();
    const sdk::AnalyticsParams params = {
        {"ad_platform", std::string("house")}, {"value", 0.25}, {"count", int64_t{3}}};
    service->LogEvent("custom_ad_impression", params);
    service->LogEvent("second", {});

    const std::optional<std::string> text =
        engine::Storage::ReadFile(data.File(DesktopRemoteConfigService::kAnalyticsFile));
    ASSERT_TRUE(text);
    const size_t firstEnd = text->find('\n');
    ASSERT_NE(firstEnd, std::string::npos);
    // Searching from the first newline on proves that the second event is on a later line.
    EXPECT_NE(text->find("\"second\"", firstEnd), std::string::npos);
    // The ordered variant is needed because plain nlohmann::json sorts its keys, which would give
    // ad_platform, count, value whatever order the file has.
    const auto first = nlohmann::ordered_json::parse(text->substr(0, firstEnd));
    EXPECT_EQ(first["event"], "custom_ad_impression");
    std::vector<std::string> keys;
    for (const auto& [key, value] : first["params"].items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "value", "count"}));
    EXPECT_EQ(first["params"]["value"], 0.25);
    EXPECT_EQ(first["params"]["count"], 3);
}

}  // namespace
