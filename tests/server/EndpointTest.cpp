// One table per endpoint of the game API: good, forged, replayed, out of
// window, closed, oversized and non-JSON requests, on both back-ends.
#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "ServerFixture.h"

namespace zorvic::server::test {
namespace {

using Endpoints = ServerTest;

// Changes the text byte by byte. The cast to unsigned char is needed because std::toupper has
// undefined behaviour for a negative char. The text passed here is a hex digest, so its digits
// stay as they are and only a to f change.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Compares the whole JSON answer, so an extra member beside "error" fails as surely as a wrong
// name. Both checks are EXPECT, so a failing row prints its label and the remaining rows of the
// caller's table still run.
void ExpectError(const LiveServer::Reply& r, int status, const std::string& name, const std::string& label) {
    EXPECT_EQ(r.status, status) << label << ": " << r.text;
    // Error answers carry the error name and nothing else.
    EXPECT_EQ(r.json, Json({{"error", name}})) << label << ": " << r.text;
}

TEST_P(Endpoints, CreatePlayer) {
    LiveServer& s = Start();
    // "Ann" and the Cyrillic "АННА" must exist before the table runs, because the 409 rows ask for
    // the same names in another case or with spaces around them.
    const std::string taken = s.NewPlayer("Ann");
    s.NewPlayer("АННА");
    const std::string huge(5000, 'a');
    struct Case {
        const char* label;
        std::string body;
        int status;
        const char* error;  // nullptr: success
    };
    // The hash of a creation request has "<>" where an account's UUID would stand, since the
    // server has not assigned one yet. The input ends in the name and avatar, here "-Bob-7", so
    // the digest fits no other pair.
    const std::string goodSig = Sha256Hex("<>-" + TestSettings().playerSalt + "-Bob-7");
    // The rows run in order on one server and accepted ones leave accounts behind: "good" creates
    // Bob. The avatar 4294967303 is 2^32 + 7, which cut to 32 bits would become 7 and fit the
    // Bob-7 signature; expecting 400 shows that the number is not wrapped. The name marked too
    // long has 17 letters.
    const Case cases[] = {
        {"good", s.PlayerBody("Bob", 7), 200, nullptr},
        {"any script, 16 characters", s.PlayerBody("Ünïcødé_名前-12 3", 2), 200, nullptr},
        {"signature of another name", Json{{"username", "Cid"}, {"avatar_id", 7}, {"signature", goodSig}}.dump(), 400,
         "bad_request"},
        {"upper-case signature", Json{{"username", "Bob2"}, {"avatar_id", 7}, {"signature", Upper(Sha256Hex(
                                      "<>-" + TestSettings().playerSalt + "-Bob2-7"))}}.dump(),
         400, "bad_request"},
        {"empty name", s.PlayerBody("", 1), 400, "invalid_username"},
        {"only spaces", s.PlayerBody("   ", 1), 400, "invalid_username"},
        {"too long", s.PlayerBody("Abcdefghijklmnopq", 1), 400, "invalid_username"},
        {"markup", s.PlayerBody("<b>Ann</b>", 1), 400, "invalid_username"},
        {"control character", s.PlayerBody("Ann\tB", 1), 400, "invalid_username"},
        {"word the game reads as a failure", s.PlayerBody("terrorbird", 1), 400, "invalid_username"},
        {"taken, other case", s.PlayerBody("aNN", 1), 409, "unavailable_username"},
        {"taken, spaces around", s.PlayerBody(" Ann ", 1), 409, "unavailable_username"},
        {"taken, other script case", s.PlayerBody("анна", 1), 409, "unavailable_username"},
        {"uuid chosen by the client", Json{{"username", "Dan"}, {"avatar_id", 1}, {"signature", goodSig},
                                           {"uuid", taken}}.dump(), 400, "bad_request"},
        {"avatar as text", Json{{"username", "Bob"}, {"avatar_id", "7"}, {"signature", goodSig}}.dump(), 400,
         "bad_request"},
        {"avatar out of 32 bits", Json{{"username", "Bob"}, {"avatar_id", 4294967303LL}, {"signature", goodSig}}.dump(),
         400, "bad_request"},
        {"not an object", "[1,2]", 400, "bad_request"},
        {"not JSON", "username=Bob", 400, "bad_request"},
        {"oversized", Json{{"username", huge}, {"avatar_id", 1}, {"signature", goodSig}}.dump(), 413, "too_large"},
    };
    for (const Case& c : cases) {
        const LiveServer::Reply r = s.Post("/zorvic/user", c.body);
        if (c.error) {
            ExpectError(r, c.status, c.error, c.label);
            continue;
        }
        ASSERT_EQ(r.status, 200) << c.label << ": " << r.text;
        // Searches the raw text because the answer echoes the username. That is why the table
        // expects "terrorbird" to be refused: the letters "error" inside it would turn up in a
        // successful answer.
        EXPECT_EQ(r.text.find("error"), std::string::npos) << c.label;
        const std::string uuid = r.json["uuid"];
        EXPECT_TRUE(LooksLikeUuid(uuid)) << uuid;
        // Index 14 follows eight digits, a dash, four digits and a dash, so it is the first digit
        // of the third group, where a UUID keeps its version.
        EXPECT_EQ(uuid[14], '4') << "version 4";
        // Index 19 opens the fourth group. The two top bits of its digit are 10 in this variant,
        // which leaves 8, 9, A or B; the search string also requires the letters to be upper case.
        EXPECT_NE(std::string("89AB").find(uuid[19]), std::string::npos) << "RFC 4122 variant";
        const Json sent = Json::parse(c.body);
        EXPECT_EQ(r.json["username"], sent["username"]) << c.label;
        EXPECT_EQ(r.json["avatar_id"], sent["avatar_id"]) << c.label;
        // The answer is signed like the request, except that the new UUID takes the place of "<>".
        // Recomputing it from the values sent shows that the server signed exactly this name and
        // avatar.
        EXPECT_EQ(r.json["signature"], Sha256Hex(uuid + "-" + TestSettings().playerSalt + "-" +
                                                 sent["username"].get<std::string>() + "-" +
                                                 std::to_string(sent["avatar_id"].get<int>())))
            << c.label;
    }
    // Two accounts never share a UUID.
    EXPECT_NE(s.NewPlayer("Eve"), s.NewPlayer("Fay"));
}

TEST_P(Endpoints, PostScore) {
    LiveServer& s = Start();
    const int64_t open = s.NewTournament(3600);
    // Has the same duration as the open one and is closed by hand, so its refusals come from the
    // closed state and not from a date that has passed.
    const int64_t closed = s.NewTournament(3600);
    ASSERT_TRUE(s.service().CloseTournament(closed));
    const std::string ann = s.NewPlayer("Ann");
    // A well-formed UUID that no account has, so the row using it gets past any format check and
    // fails on the unknown player.
    const std::string stranger = NewUuidV4();
    // One clock reading serves the whole table, which makes the offsets of 300 and 301 seconds
    // exact.
    const int64_t now = s.clock().Now();
    // Kept as a string so that the "replayed" row can send the same bytes a second time. The
    // variants below use now - 1 to now - 4, so none of them can be mistaken for a replay of this
    // one.
    const std::string good = LiveServer::ScoreBody(ann, open, 30000, now);
    // The body is signed for 30000 and the score changed afterwards, so the signature no longer
    // covers what is sent.
    Json forged = Json::parse(LiveServer::ScoreBody(ann, open, 30000, now - 1));
    forged["score"] = 1000;
    // The text "25000" reads the same as the signed number, which leaves the JSON type as the only
    // thing wrong with this body.
    Json scoreAsText = Json::parse(LiveServer::ScoreBody(ann, open, 25000, now - 2));
    scoreAsText["score"] = "25000";
    // Members the server does not know are ignored, up to a width no request
    // reaches; a wider object is refused before it is built.
    Json extra = Json::parse(LiveServer::ScoreBody(ann, open, 35000, now - 3));
    Json wide = Json::parse(LiveServer::ScoreBody(ann, open, 35000, now - 4));
    // Fifty added members must pass and sixty must fail, each on top of the members ScoreBody
    // writes, so the width limit has to stay between these two bodies.
    for (int i = 0; i < 50; ++i) extra["x" + std::to_string(i)] = i;
    for (int i = 0; i < 60; ++i) wide["x" + std::to_string(i)] = i;
    struct Case {
        const char* label;
        std::string body;
        int status;
        const char* error;
        int64_t rank;
    };
    // Order matters. "good" sets the best time of 30000 that the later accepted rows are measured
    // against, and "replayed" only means something after it. The window includes its edge: 300
    // seconds old passes, 301 fails on either side. An unknown player gets 400 in the open
    // tournament but 409 in the closed one, so the state of the tournament is reported first. The
    // oversized row is the used body behind 5000 spaces, which JSON allows; 413 instead of 409
    // shows that length is judged before content.
    const Case cases[] = {
        {"good", good, 200, nullptr, 1},
        {"replayed", good, 409, "replayed_score", 0},
        {"forged", forged.dump(), 400, "bad_request", 0},
        {"300 s old is still inside the window", LiveServer::ScoreBody(ann, open, 40000, now - 300), 200, nullptr, 1},
        {"301 s old", LiveServer::ScoreBody(ann, open, 20000, now - 301), 400, "stale_timestamp", 0},
        {"301 s ahead", LiveServer::ScoreBody(ann, open, 20000, now + 301), 400, "stale_timestamp", 0},
        {"closed tournament", LiveServer::ScoreBody(ann, closed, 20000, now), 409, "tournament_closed", 0},
        {"unknown tournament", LiveServer::ScoreBody(ann, 999, 20000, now), 404, "unknown_tournament", 0},
        {"unknown player", LiveServer::ScoreBody(stranger, open, 20000, now), 400, "bad_request", 0},
        {"unknown player, closed tournament", LiveServer::ScoreBody(stranger, closed, 20000, now), 409,
         "tournament_closed", 0},
        {"score as text", scoreAsText.dump(), 400, "bad_request", 0},
        {"unknown members", extra.dump(), 200, nullptr, 1},
        {"wider than any request", wide.dump(), 400, "bad_request", 0},
        {"zero time", LiveServer::ScoreBody(ann, open, 0, now), 400, "bad_request", 0},
        {"not JSON", "{\"user_uuid\":", 400, "bad_request", 0},
        {"oversized", std::string(5000, ' ') + good, 413, "too_large", 0},
    };
    for (const Case& c : cases) {
        const LiveServer::Reply r = s.Post("/zorvic/tournament/score", c.body);
        if (c.error) {
            ExpectError(r, c.status, c.error, c.label);
            continue;
        }
        ASSERT_EQ(r.status, 200) << c.label << ": " << r.text;
        EXPECT_EQ(r.text.find("error"), std::string::npos) << c.label;
        EXPECT_EQ(r.json["rank"], c.rank) << c.label;
        EXPECT_EQ(r.json["uuid"], ann) << c.label;
        // The best time is kept: the slower 40000 leaves 30000 standing.
        EXPECT_EQ(r.json["score"], 30000) << c.label;
    }
    // Past the end date a score is refused even before the sweep closes it.
    s.clock().Advance(3600);
    // The clock has moved by the full 3600 seconds of the tournament, so a score arriving on the
    // end date itself already counts as late.
    ExpectError(s.PostScore(ann, open, 10000), 409, "tournament_closed", "ended");
}

TEST_P(Endpoints, PostScoreKeepsEachPlayersBestAndRanksEqualTimesTogether) {
    LiveServer& s = Start();
    const int64_t t = s.NewTournament();
    const std::string a = s.NewPlayer("Ann"), b = s.NewPlayer("Bob"), c = s.NewPlayer("Cid");
    // Equal times share a rank and the ranks they fill are skipped: 20000 and 20000 are both
    // first, so 30000 is third and not second.
    EXPECT_EQ(s.PostScore(a, t, 20000).json["rank"], 1);
    EXPECT_EQ(s.PostScore(b, t, 20000).json["rank"], 1);
    EXPECT_EQ(s.PostScore(c, t, 30000).json["rank"], 3);
    s.clock().Advance(1);
    // Cid's 10000 replaces 30000 and passes both others, which moves him from rank 3 to rank 1.
    const LiveServer::Reply better = s.PostScore(c, t, 10000);
    EXPECT_EQ(better.json["rank"], 1);
    EXPECT_EQ(better.json["score"], 10000);
    s.clock().Advance(1);
    // The slower 50000 is accepted, but the answer describes the standing best: 10000 at rank 1,
    // not the time just sent.
    const LiveServer::Reply worse = s.PostScore(c, t, 50000);
    EXPECT_EQ(worse.json["score"], 10000);
    EXPECT_EQ(worse.json["rank"], 1);

    // Has to come before the read, since the content files are not written as part of answering
    // the score request.
    s.Published();
    const Json list = Json::parse(ReadText(s.PublicFile("tournaments.json")));
    // Stays null if the list has no tournament with this id, and the comparison below then fails
    // instead of passing on an empty result.
    Json ranking;
    for (const Json& tournament : list)
        if (tournament["tournament_id"] == t) ranking = tournament["ranking"];
    // The full comparison also fixes the order of rows and the absence of other members, so no
    // UUID may appear in this public file. Ann and Bob slip to rank 2 together now that Cid leads.
    EXPECT_EQ(ranking, Json::parse(R"([{"u":"Cid","r":1,"s":10000,"a":1},{"u":"Ann","r":2,"s":20000,"a":1},
                                      {"u":"Bob","r":2,"s":20000,"a":1}])"));
}

TEST_P(Endpoints, UserInfo) {
    LiveServer& s = Start();
    const int64_t t = s.NewTournament(3600, 50);
    const std::string ann = s.NewPlayer("Ann");
    s.PostScore(ann, t, 12000);
    struct Case {
        const char* label;
        std::string path;
        int status;
        const char* error;
    };
    // An empty id and an unknown UUID both get 200 with empty lists, so a client without an
    // account needs no special case. Only a malformed id is an error, and a path without "/info"
    // matches no route.
    const Case cases[] = {
        {"no account yet", "/zorvic/user//info", 200, nullptr},
        {"unknown account", "/zorvic/user/" + NewUuidV4() + "/info", 200, nullptr},
        {"not a UUID", "/zorvic/user/abc/info", 400, "bad_request"},
        {"no such path", "/zorvic/user/" + ann, 404, "not_found"},
    };
    for (const Case& c : cases) {
        const LiveServer::Reply r = s.Get(c.path);
        if (c.error) {
            ExpectError(r, c.status, c.error, c.label);
            continue;
        }
        EXPECT_EQ(r.status, c.status) << c.label;
        EXPECT_EQ(r.json, Json::parse(R"({"rewards":[],"scores":[]})")) << c.label;
    }

    LiveServer::Reply mine = s.Get("/zorvic/user/" + ann + "/info");
    ASSERT_EQ(mine.status, 200) << mine.text;
    EXPECT_TRUE(mine.json["rewards"].empty()) << "open tournaments owe nothing";
    // An ASSERT, because the lines below index element 0 and would have nothing to read if the
    // list were empty.
    ASSERT_EQ(mine.json["scores"].size(), 1u);
    EXPECT_EQ(mine.json["scores"][0]["score"], 12000);
    EXPECT_EQ(mine.json["scores"][0]["rank"], 1);

    // Closing is what turns the score into a reward: the same request that listed none before must
    // now list one.
    ASSERT_TRUE(s.service().CloseTournament(t));
    mine = s.Get("/zorvic/user/" + ann + "/info");
    ASSERT_EQ(mine.json["rewards"].size(), 1u) << mine.text;
    const Json& reward = mine.json["rewards"][0];
    EXPECT_EQ(reward["tournament_id"], t);
    EXPECT_EQ(reward["rank"], 1);
    // The tournament was made with 50 and the only player came first: 300 is 6 times 50.
    EXPECT_EQ(reward["reward"], 300);
    EXPECT_EQ(reward["score"], 12000);
    EXPECT_EQ(reward["tournament"]["closed"], 1);
    // The reward carries the final ranking of its tournament, so the client can show the result
    // without fetching another file.
    EXPECT_EQ(reward["tournament"]["ranking"], Json::parse(R"([{"u":"Ann","r":1,"s":12000,"a":1}])"));
}

TEST_P(Endpoints, ClaimReward) {
    LiveServer& s = Start();
    const int64_t t = s.NewTournament(3600, 50);
    // Stays open while the other one is closed. Ann has a score here too, so the "open tournament"
    // row is refused for being open and not for lack of a score.
    const int64_t open = s.NewTournament(7200, 50);
    const std::string ann = s.NewPlayer("Ann"), bob = s.NewPlayer("Bob");
    s.PostScore(ann, t, 10000);
    s.PostScore(bob, t, 20000);
    s.PostScore(ann, open, 10000);
    // Must follow the scores, since a closed tournament takes no more, and precede the table,
    // since only a closed one pays.
    ASSERT_TRUE(s.service().CloseTournament(t));
    // The amount is no member of the answer; it appears only inside the signature. Comparing with
    // a signature made for 300 is therefore what checks the sum paid.
    const Json paidAnn = {{"user_uuid", ann}, {"tournament_id", t}, {"signature", LiveServer::ClaimSignature(ann, t, 300)}};
    struct Case {
        const char* label;
        std::string body;
        int status;
        const char* error;
        Json answer;
    };
    // The second row relies on the first: claiming again must give the identical answer, so a
    // client that lost the reply can simply retry. Second place is worth 250, 5 times the 50 of
    // the tournament, against 300 for first. The oversized body is a claim already answered with
    // 200 plus trailing spaces, so nothing but its length can cause the 413.
    const Case cases[] = {
        {"good", LiveServer::ClaimBody(ann, t), 200, nullptr, paidAnn},
        {"repeated after a lost answer: same answer", LiveServer::ClaimBody(ann, t), 200, nullptr, paidAnn},
        {"second place", LiveServer::ClaimBody(bob, t), 200, nullptr,
         {{"user_uuid", bob}, {"tournament_id", t}, {"signature", LiveServer::ClaimSignature(bob, t, 250)}}},
        {"open tournament", LiveServer::ClaimBody(ann, open), 404, "no_reward", {}},
        {"someone who did not play", LiveServer::ClaimBody(NewUuidV4(), t), 404, "no_reward", {}},
        {"tournament id as text", Json{{"user_uuid", ann}, {"tournament_id", std::to_string(t)}}.dump(), 400,
         "bad_request", {}},
        {"not a UUID", LiveServer::ClaimBody("<>", t), 400, "bad_request", {}},
        {"not JSON", "claim", 400, "bad_request", {}},
        {"oversized", LiveServer::ClaimBody(ann, t) + std::string(5000, ' '), 413, "too_large", {}},
    };
    for (const Case& c : cases) {
        const LiveServer::Reply r = s.Post("/zorvic/tournament/reward", c.body);
        if (c.error) {
            ExpectError(r, c.status, c.error, c.label);
            continue;
        }
        EXPECT_EQ(r.status, c.status) << c.label << ": " << r.text;
        EXPECT_EQ(r.json, c.answer) << c.label;
    }
    // Paid: the reward is no longer listed to claim.
    EXPECT_TRUE(s.Get("/zorvic/user/" + ann + "/info").json["rewards"].empty());
}

TEST_P(Endpoints, RateLimitAnswers429PerClient) {
    // Three requests may come at once, and at one per minute no new allowance builds up before the
    // fourth.
    HttpOptions http;
    http.ratePerMinute = 1;
    http.rateBurst = 3;
    LiveServer& s = Start(http);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.Get("/zorvic/user//info").status, 200) << i;
    ExpectError(s.Get("/zorvic/user//info"), 429, "too_many_requests", "fourth at once");
    // A POST to another route is refused as well, so all API requests of a client draw on one
    // allowance, not one per route.
    ExpectError(s.Post("/zorvic/user", s.PlayerBody("Ann", 1)), 429, "too_many_requests", "any API request");
    // The static content host is not limited.
    EXPECT_EQ(s.Get("/zorvic/tournaments.json").status, 200);
}

// Many players connecting in the same instant: the connections wait in the
// listen queue instead of being dropped, even before any is accepted.
TEST_P(Endpoints, ABurstOfConnectionsWaitsToBeAccepted) {
    // Builds the parts by hand instead of calling Start(), because the server has to be bound
    // without serving. The order of declaration matters too: the later objects are built from the
    // earlier ones and are destroyed before them.
    ManualClock clock(kStart);
    GameService service(*db_, clock, TestSettings());
    Publisher publisher(service, dir_.path + "/public", {});
    HttpOptions http;
    http.log = false;
    HttpServer server(service, publisher, http);
    // Nothing after this accepts a connection, so each one that completes does so in the kernel's
    // listen queue. A queue with much less room than kBurst would make the count at the end fall
    // short.
    const int port = server.Bind();
    ASSERT_GT(port, 0);

    constexpr int kBurst = 64;
    std::vector<int> sockets;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The sockets are non-blocking, so one connect that gets no answer cannot hold up the rest of
    // the burst. The result of connect is not read here because it may still be in progress; the
    // loop below collects the outcome.
    for (int i = 0; i < kBurst; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
        sockets.push_back(fd);
    }
    // A connection dropped from the queue never completes; the deadline only bounds that failure.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int connected = 0;
    for (int fd : sockets) {
        // The time left is worked out anew for each socket from one shared deadline, so even 64
        // stuck connections take about ten seconds together, not ten each.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLOUT, 0};
        int error = -1;
        socklen_t length = sizeof(error);
        // The lower bound of 0 matters once the deadline has passed: a negative timeout makes poll
        // wait without limit, while 0 just checks the present state. POLLOUT is also reported for
        // a connect that failed, so only SO_ERROR equal to 0 counts as connected.
        if (::poll(&p, 1, static_cast<int>(std::max<int64_t>(0, left.count()))) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
            ++connected;
        ::close(fd);
    }
    EXPECT_EQ(connected, kBurst);
}

ZORVIC_BOTH_BACKENDS(Endpoints);

}  // namespace
}  // namespace zorvic::server::test
