/*
 * Drives the JSON GET and POST helpers against a loopback server and checks the two results a
 * caller gets, the text and the optional parsed record. One test sends a table of status and body
 * pairs through both helpers on the same path; the other aims them at a port with no listener.
 * Await runs frames until a request has ended, so results are read only after that.
 */
#include <gtest/gtest.h>

#include "engine/platform/PreferenceStore.h"
#include "game/online/PlayerBO.h"
#include "game/online/PlayerManager.h"
#include "game/online/ScoreBO.h"
#include "game/online/UtilsBO.h"
#include "game/online/OnlineWorld.h"
#include "game/common/PreferenceKeys.h"
#include "harness/TestHttpServer.h"

namespace zorvic::test {
namespace {

class OnlineRequestsTest : public ::testing::Test {
protected:
    // Must stay above world: members are built in order and destroyed in reverse, so the URL
    // exists when world needs it and the server still stands while world cancels its requests.
    TestHttpServer server;
    OnlineWorld world{server.BaseUrl()};
};

TEST_F(OnlineRequestsTest, EveryAnswerGivesTextAndRecordAsTheCallerExpects) {
    const struct {
        const char* name;
        int status;
        const char* body;
        // GET and POST are expected separately because they treat the same answer differently: in
        // the 400 row GET gives no record, while POST parses the error body into one.
        bool getRecord;
        bool getBodyAsText;
        bool postRecord;
        bool postBodyAsText;
    } cases[] = {
        {"2xx record", 200, R"({"rank":2})", true, true, true, true},
        {"error status record", 400, R"({"error":"bad_request"})", false, true, true, true},
        {"404 page", 404, "not found", false, true, false, false},
        {"empty body", 200, "", false, true, false, true},
        {"2xx not JSON", 200, "<html>", false, false, false, false},
        {"2xx wrong shape", 200, "[1,2]", false, false, false, false},
    };
    for (const auto& c : cases) {
        server.Route("GET", "/case", {c.status, c.body});
        server.Route("POST", "/case", {c.status, c.body});
        auto get = world.Await(UtilsBO<ScoreBO>::GETAndParseJSON(server.Url("/case")));
        EXPECT_EQ(get.record.has_value(), c.getRecord) << c.name;
        EXPECT_EQ(get.text == c.body, c.getBodyAsText) << c.name << ": " << get.text;
        // An empty text passes only where the body itself is expected, as in the empty body row; a
        // text that replaces the body must say something.
        EXPECT_FALSE(get.text.empty() && !c.getBodyAsText) << c.name;
        auto post = world.Await(UtilsBO<ScoreBO>::POST("{}", server.Url("/case")));
        EXPECT_EQ(post.record.has_value(), c.postRecord) << c.name;
        EXPECT_EQ(post.text == c.body, c.postBodyAsText) << c.name << ": " << post.text;
        if (!c.postBodyAsText) {
            EXPECT_FALSE(post.text.empty()) << c.name;
        }
    }
    // Each row sends its POST after its GET, so the latest request here is a POST.
    EXPECT_EQ(server.Requests().back().Header("Content-Type"), "application/json; charset=utf-8");

    server.Route("POST", "/case", {400, R"({"error":"invalid_username"})"});
    auto named = world.Await(UtilsBO<PlayerBO>::POST("{}", server.Url("/case")));
    ASSERT_TRUE(named.record);
    EXPECT_EQ(named.record->error, "invalid_username");
}

TEST_F(OnlineRequestsTest, AnUnreachableHostGivesADescriptionAndNoRecord) {
    // Nothing listens on port 1 of the loopback.
    const std::string target = "http://127.0.0.1:1/zorvic/user";
    auto get = world.Await(UtilsBO<PlayerBO>::GETAndParseJSON(target));
    auto post = world.Await(UtilsBO<PlayerBO>::POST("{}", target));
    EXPECT_FALSE(get.record);
    EXPECT_FALSE(post.record);
    EXPECT_FALSE(get.text.empty());
    EXPECT_FALSE(post.text.empty());
}

}  // namespace
}  // namespace zorvic::test
