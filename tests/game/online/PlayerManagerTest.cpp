/*
 * Checks what PlayerManager sends for account and score calls, and what it keeps in preferences
 * after each kind of answer. A test sets a route, runs a call to its end with Await, then reads
 * the request body, the stored values or the score queue. That queue is text made of
 * "tournament,score;" entries: a score without a usable answer goes in, and ResendScores works
 * through it with a predicate telling which tournaments still take scores.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "engine/platform/PreferenceStore.h"
#include "game/online/PlayerManager.h"
#include "game/online/OnlineWorld.h"
#include "game/common/PreferenceKeys.h"
#include "harness/TestHttpServer.h"

namespace zorvic::test {
namespace {

class PlayerManagerTest : public ::testing::Test {
protected:
    TestHttpServer server;
    OnlineWorld world{server.BaseUrl()};

    // Goes through the recorded requests and overwrites last on each match, so the latest body
    // sent to this path wins. Call it only after such a request has been made: an empty text makes
    // json::parse throw.
    nlohmann::json LastBody(const std::string& path) {
        for (const auto& r : server.Requests())
            if (r.path == path) last = r.body;
        return nlohmann::json::parse(last);
    }
    std::string last;
};

TEST_F(PlayerManagerTest, CreationSendsTheNameAsTypedAndStoresWhatTheServerAnswered) {
    server.Route("POST", "/zorvic/user",
                 {200, R"({"username":"Ann the 2nd","avatar_id":4,"signature":"s1","uuid":"U-42"})"});
    // The answer differs from what is sent in name and avatar (3 goes out, 4 comes back), so the
    // checks below can tell stored server values from stored input.
    EXPECT_EQ(world.Await(PlayerManager::CreatePLayer(" Ann ", 3)), ResponseBO::success);
    const std::string body = server.Requests().back().body;
    // A find result of 0 means the body starts with this text, which pins the field order and the
    // untrimmed spaces too.
    EXPECT_EQ(body.find(R"({"username":" Ann ","avatar_id":3,"signature":")"), 0u) << body;
    EXPECT_EQ(body.find("uuid"), std::string::npos);
    EXPECT_EQ(Prefs::Get(PrefKey::UserName), "Ann the 2nd");
    EXPECT_EQ(Prefs::Get(PrefKey::Uuid), "U-42");
    EXPECT_EQ(Prefs::Get(PrefKey::Signature), "s1");
    EXPECT_EQ(Prefs::Get(PrefKey::AvatarId), 4);
    ASSERT_TRUE(world.players->PlayerInfos());
    EXPECT_EQ(world.players->PlayerInfos()->uuid, "U-42");
}

TEST_F(PlayerManagerTest, RefusalsAreNamedAndAnUnreachableHostStoresNothing) {
    server.Route("POST", "/zorvic/user", {400, R"({"error":"unavailable_username"})"});
    EXPECT_EQ(world.Await(PlayerManager::CreatePLayer("Ann", 3)), ResponseBO::unavailable_username);
    EXPECT_EQ(Prefs::Get(PrefKey::UserName), "");

    Prefs::Set(PrefKey::UserName, "Kept");
    // Replaces the settings while world stays up, so the next call goes to a host that does not
    // answer. The name set just before shows whether that failure writes anything.
    GameSettings::SetForTests(OnlineSettings("http://127.0.0.1:1"));
    EXPECT_EQ(world.Await(PlayerManager::CreatePLayer("Ann", 3)), ResponseBO::fail_to_send);
    EXPECT_EQ(Prefs::Get(PrefKey::UserName), "Kept");
}

TEST_F(PlayerManagerTest, AScoreCarriesTheUtcSecondOfSendingAndItsSignature) {
    // The extra 999 ms tell cutting from rounding: ts must be 1623672155, not 1623672156.
    engine::Clock::UseTestClock(1623672155LL * 1000 + 999);  // 2021-06-14 12:02:35.999 UTC
    Prefs::Set(PrefKey::Uuid, "U-42");
    server.Route("POST", "/zorvic/tournament/score", {200, R"({"uuid":"U-42","rank":3})"});
    EXPECT_EQ(world.Await(PlayerManager::SendScore(7, 83004)), ResponseBO::success);
    const nlohmann::json body = LastBody("/zorvic/tournament/score");
    EXPECT_EQ(body["ts"], 1623672155);
    EXPECT_EQ(body["user_uuid"], "U-42");
    EXPECT_EQ(body["score"], 83004);
    // ScoreBO signs the same uuid, tournament, score and second again, so a request signed with
    // another value for one of them would not match.
    EXPECT_EQ(body["signature"], ScoreBO("U-42", 7, 83004, 1623672155).signature);
    EXPECT_EQ(body.size(), 9u);
}

TEST_F(PlayerManagerTest, UndeliveredScoresWaitInTheQueueAndGoOutWhileTheirTournamentIsOpen) {
    Prefs::Set(PrefKey::Uuid, "U-42");
    // No route: the server answers 404 "not found", which is no record.
    EXPECT_EQ(world.Await(PlayerManager::SendScore(7, 9000)), ResponseBO::fail_to_send);
    // 12000 is slower than the queued 9000 and changes nothing; the later 8000 is faster and
    // replaces it, while tournament 8 gets an entry of its own.
    EXPECT_EQ(world.Await(PlayerManager::SendScore(7, 12000)), ResponseBO::fail_to_send);
    EXPECT_EQ(world.Await(PlayerManager::SendScore(8, 5000)), ResponseBO::fail_to_send);
    EXPECT_EQ(world.Await(PlayerManager::SendScore(7, 8000)), ResponseBO::fail_to_send);
    // The best time of each tournament is what is owed to the server.
    EXPECT_EQ(PlayerManager::QueuedScores(), "7,8000;8,5000;");

    std::mutex mutex;
    std::vector<int> posted;
    server.Route("POST", "/zorvic/tournament/score", [&](const TestHttpRequest& r) {
        std::lock_guard lock(mutex);
        posted.push_back(nlohmann::json::parse(r.body)["score"]);
        return TestHttpResponse{200, R"({"rank":1})"};
    });
    // Tournament 8 has closed meanwhile: its entry cannot be accepted any more.
    EXPECT_TRUE(world.Await(PlayerManager::ResendScores([](int id) { return id == 7; })));
    // One post for two entries: the one for tournament 8 is dropped without a request, which is
    // why the queue still ends up empty.
    EXPECT_EQ(posted, std::vector<int>{8000});
    EXPECT_EQ(PlayerManager::QueuedScores(), "");
    // False means there was nothing queued, as the predicate here accepts every id.
    EXPECT_FALSE(world.Await(PlayerManager::ResendScores([](int) { return true; })));
}

TEST_F(PlayerManagerTest, QueueReadingDropsBrokenEntriesAndAnAcceptedTimeClearsWhatItBeats) {
    // "junk" has no comma, "8,1,2" has one part too many and the time in "9,x" is no number, so
    // three of the five entries are dropped. QueueScore then adds to what is left.
    Prefs::Set(PrefKey::ScoresNotSend, "7,9000;junk;8,1,2;9,x;10,4000;");
    PlayerManager::QueueScore(11, 500);
    EXPECT_EQ(PlayerManager::QueuedScores(), "7,9000;10,4000;11,500;");
    server.Route("POST", "/zorvic/tournament/score", {200, R"({"rank":1})"});
    // An accepted time clears a queued one that it equals or beats: 9000 against 9000 removes
    // tournament 7, but 4500 is slower than the queued 4000, so tournament 10 remains.
    EXPECT_EQ(world.Await(PlayerManager::SendScore(7, 9000)), ResponseBO::success);
    EXPECT_EQ(world.Await(PlayerManager::SendScore(10, 4500)), ResponseBO::success);
    EXPECT_EQ(PlayerManager::QueuedScores(), "10,4000;11,500;");
}

TEST_F(PlayerManagerTest, AResentScoreTheServerRefusesLeavesTheQueueOneThatGotNoAnswerStays) {
    Prefs::Set(PrefKey::ScoresNotSend, "7,9000;");
    server.Route("POST", "/zorvic/tournament/score", {400, R"({"error":"bad_request"})"});
    // The result is true here and in the unanswered cases below, so it does not tell whether the
    // server accepted a score; the queue does.
    EXPECT_TRUE(world.Await(PlayerManager::ResendScores([](int) { return true; })));
    EXPECT_EQ(PlayerManager::QueuedScores(), "");

    // No answer, or one that did not judge the score (a gateway, a busy or rate-limiting server).
    for (const auto& [status, body] : std::vector<std::pair<int, std::string>>{
             {502, "<html>Bad gateway</html>"}, {503, R"({"error":"server_busy"})"}, {429, R"({"error":"rate_limited"})"}}) {
        // Refilled for each row so that each starts from the same queue. The 503 and 429 bodies
        // are JSON errors just like the 400 above, so the status has to decide what stays.
        Prefs::Set(PrefKey::ScoresNotSend, "7,9000;");
        server.Route("POST", "/zorvic/tournament/score", {status, body});
        EXPECT_TRUE(world.Await(PlayerManager::ResendScores([](int) { return true; })));
        EXPECT_EQ(PlayerManager::QueuedScores(), "7,9000;") << status;
    }
}

}  // namespace
}  // namespace zorvic::test
