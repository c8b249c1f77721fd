// Closing, final ranks and rewards, renewal, and the public files.
#include <filesystem>
#include <future>

#include "ServerFixture.h"

namespace zorvic::server::test {
namespace {

// Calls RewardForRank directly, with no server or database, so it is a plain TEST and runs once
// rather than per backend.
TEST(RewardTable, RanksToMultiplesOfTheEntryCost) {
    // With an entry cost of 50 the pay is 6, 5 and 4 times the cost for ranks 1 to 3, then 3 times
    // down to rank 10, twice down to 25 and once down to 50. The rows sit on both sides of each
    // step (10 and 11, 25 and 26, 50 and 51), so a shifted limit shows up. Rank 0 pays nothing,
    // like a rank past the last step.
    const std::pair<int64_t, int64_t> table[] = {{1, 300}, {2, 250}, {3, 200}, {4, 150}, {10, 150}, {11, 100},
                                                 {25, 100}, {26, 50}, {50, 50}, {51, 0}, {0, 0}};
    for (const auto& [rank, coins] : table) EXPECT_EQ(RewardForRank(rank, 50), coins) << "rank " << rank;
}

using Tournaments = ServerTest;

TEST_P(Tournaments, ClosingAtEndDateRanksRewardsAndPublishes) {
    LiveServer& s = Start();
    const int64_t t = s.NewTournament(3600, 10);
    // One expected row of the final ranking. Row i of the published file is compared with entry i,
    // so the entries must stay in ranking order, with Bob before Cid on their equal time.
    struct Entry {
        const char* name;
        int64_t score;
        int64_t rank;
        int64_t reward;
    };
    // Equal times share a rank and the next time takes its place count.
    const Entry entries[] = {{"Ann", 9000, 1, 60}, {"Bob", 12000, 2, 50}, {"Cid", 12000, 2, 50}, {"Dan", 15000, 4, 30}};
    // Runs parallel to entries: uuids[i] is the account of entries[i], which the reward checks
    // below depend on.
    std::vector<std::string> uuids;
    for (const Entry& e : entries) {
        uuids.push_back(s.NewPlayer(e.name, 5));
        ASSERT_EQ(s.PostScore(uuids.back(), t, e.score).status, 200);
    }
    s.clock().Advance(3599);
    // The request gives the server its chance to close too early. Without it, an open tournament
    // one second before the end would prove nothing.
    s.Get("/zorvic/tournaments.json");
    EXPECT_EQ(s.service().FindTournament(t)->closed, 0) << "one second before its end";

    // The next request after the end date closes it before it is answered;
    // the content files follow as soon as the publishing thread wrote them.
    s.clock().Advance(1);
    s.Get("/zorvic/tournaments.json");
    EXPECT_EQ(s.service().FindTournament(t)->closed, 1);
    s.Published();
    const Json list = s.Get("/zorvic/tournaments.json").json;
    // Stays null when the list does not hold the tournament, and the ASSERT after the loop then
    // stops the test and prints the list.
    Json closed;
    for (const Json& tournament : list)
        if (tournament["tournament_id"] == t) closed = tournament;
    ASSERT_TRUE(closed.is_object()) << list.dump();
    EXPECT_EQ(closed["closed"], 1);
    // Rewards follow from the entry cost of 10: rank 1 pays 6 x 10 = 60, the shared rank 2 pays 5
    // x 10 = 50 to both, and rank 4 pays 3 x 10 = 30. Nobody gets the 40 of rank 3.
    const Json finalRanking = Json::parse(ReadText(s.PublicFile("tournament_" + std::to_string(t) + ".json")));
    ASSERT_EQ(finalRanking.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(finalRanking[i]["u"], entries[i].name);
        EXPECT_EQ(finalRanking[i]["r"], entries[i].rank);
        EXPECT_EQ(finalRanking[i]["s"], entries[i].score);
        EXPECT_EQ(finalRanking[i]["a"], 5);
        const Json info = s.Get("/zorvic/user/" + uuids[i] + "/info").json;
        ASSERT_EQ(info["rewards"].size(), 1u) << entries[i].name;
        EXPECT_EQ(info["rewards"][0]["rank"], entries[i].rank) << entries[i].name;
        EXPECT_EQ(info["rewards"][0]["reward"], entries[i].reward) << entries[i].name;
    }
    // The ranking embedded in the list and the tournament's own file must agree row for row.
    EXPECT_EQ(finalRanking, closed["ranking"]);
    EXPECT_FALSE(s.service().CloseTournament(t)) << "closes once";

    // No public file names an account.
    for (const auto& file : std::filesystem::directory_iterator(s.PublicFile(""))) {
        const std::string text = ReadText(file.path().string());
        for (const std::string& uuid : uuids)
            EXPECT_EQ(text.find(uuid), std::string::npos) << file.path();
    }
}

TEST_P(Tournaments, SeededTournamentsRenewWhenTheyEnd) {
    ServiceOptions so;
    // Seeded tournaments last 600 seconds, and so do the ones that replace them. The clock step
    // and the end dates below use the same number.
    so.autoDuration = 600;
    LiveServer& s = Start({}, so);
    EXPECT_EQ(s.service().SeedTournaments(), 2) << "one per language";
    EXPECT_EQ(s.service().SeedTournaments(), 0) << "only on an empty database";
    // Maps each language to the id of its list. The seeding above returned 2, so a map of two
    // languages also shows that neither language got two tournaments.
    std::map<std::string, std::string> openList;
    for (const Tournament& t : s.service().Tournaments()) openList[t.language] = t.list["id"];
    EXPECT_EQ(openList, (std::map<std::string, std::string>{{"en", "L2-en"}, {"fr", "L1-fr"}}))
        << "the list with the most answers first";

    s.clock().Advance(600);
    // The clock stands exactly on the end date, which already counts as due. The same call closes
    // both tournaments and opens their successors, so the loop below finds closed and open ones
    // side by side.
    EXPECT_EQ(s.service().CloseDue(), 2);
    std::map<std::string, int> open;
    for (const Tournament& t : s.service().Tournaments()) {
        if (t.closed != 0) continue;
        ++open[t.language];
        // The clock has not moved since CloseDue, so a successor starts at the very second its
        // predecessor ended, with no gap between them.
        EXPECT_EQ(t.startDate, s.clock().Now());
        EXPECT_EQ(t.endDate, s.clock().Now() + 600);
        if (t.language == "en") {
            EXPECT_EQ(t.list["id"], "L1-en") << "the next list";
        }
        // A tournament cannot ask for more answers than its list holds.
        EXPECT_LE(t.answerCount, static_cast<int64_t>(t.list["answers"].size()));
    }
    EXPECT_EQ(open, (std::map<std::string, int>{{"en", 1}, {"fr", 1}}));
}

TEST_P(Tournaments, ConcurrentClosersAndClaimsPayOnce) {
    LiveServer& s = Start();
    const int64_t t = s.NewTournament(3600, 50);
    const std::string ann = s.NewPlayer("Ann");
    s.PostScore(ann, t, 1000);
    // std::launch::async puts each call on its own thread. The default policy may defer a call
    // until get(), which would run the closers one after another and test no race.
    std::vector<std::future<bool>> closers;
    for (int i = 0; i < 4; ++i)
        closers.push_back(std::async(std::launch::async, [&] { return s.service().CloseTournament(t); }));
    // CloseTournament returns true just to the caller that did the closing, so the sum over the
    // four threads must be 1.
    int closedBy = 0;
    for (auto& c : closers) closedBy += c.get() ? 1 : 0;
    EXPECT_EQ(closedBy, 1);

    // Claims start once every closer has finished, so they race with each other and not with the
    // close.
    std::vector<std::future<Answer>> claims;
    for (int i = 0; i < 4; ++i)
        claims.push_back(std::async(std::launch::async,
                                    [&] { return s.service().ClaimReward(LiveServer::ClaimBody(ann, t)); }));
    for (auto& c : claims) {
        // A repeated claim is answered like the first: status 200 and the same signature over 300
        // coins, 6 times the entry cost of 50. The game can therefore ask again without earning
        // more.
        const Answer a = c.get();
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(a.body["signature"], LiveServer::ClaimSignature(ann, t, 300));
    }
    EXPECT_TRUE(s.service().UserInfo(ann).body["rewards"].empty());
}

TEST_P(Tournaments, ContentHostServesCataloguesAndRemoteConfiguration) {
    LiveServer& s = Start();
    for (const char* code : {"en", "fr", "pt"}) {
        const LiveServer::Reply r = s.Get(std::string("/zorvic/1.2_levels_") + code + ".json");
        EXPECT_EQ(r.status, 200) << code;
        EXPECT_EQ(r.json["lists"].size(), 3u) << code;
    }
    // Compares parsed JSON, so key order and spacing in the served file do not matter.
    EXPECT_EQ(s.Get("/zorvic/remote_config.json").json,
              Json::parse(R"({"trash_joker_cost":40.0,"name":"not a number"})"));
    const LiveServer::Reply missing = s.Get("/zorvic/1.2_levels_xx.json");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.json, Json({{"error", "not_found"}}));
}

// The game refuses content answers over 16 MiB and API answers over 1 MiB.
TEST_P(Tournaments, PublicFilesStayUnderTheContentLimit) {
    LiveServer& s = Start();
    const std::string ann = s.NewPlayer("Ann"), bob = s.NewPlayer("Bob"), cid = s.NewPlayer("Cid");
    std::vector<int64_t> closed;
    for (int i = 0; i < 3; ++i) {
        // Durations of 100, 101 and 102 seconds give each tournament its own end date, closed[0]
        // first. That decides which one is dropped when space runs out.
        closed.push_back(s.NewTournament(100 + i));
        for (const std::string& uuid : {ann, bob, cid}) s.PostScore(uuid, closed.back(), 1000 + 10 * i);
    }
    // Lasts well past the 200 seconds the clock moves next, so CloseDue finds three due and leaves
    // this one open.
    const int64_t open = s.NewTournament(7200);
    s.clock().Advance(200);
    ASSERT_EQ(s.service().CloseDue(), 3);
    s.Published();

    // The extra publishers write to folders of their own, so they do not mix with the files of the
    // running server.
    const std::string dir = dir_.path + "/small";
    const Json full = Json::parse(ReadText(s.PublicFile("tournaments.json")));
    std::map<int64_t, size_t> size;
    for (const Json& t : full) size[t["tournament_id"]] = t.dump().size();
    ASSERT_EQ(size.size(), 4u);
    // Room for the open one and the two closed that ended last.
    Publisher::Options po;
    // Counts the bytes of the array: 2 for the brackets, the three entries, 2 for the commas
    // between them and 1 to spare. The fourth entry cannot fit.
    po.maxFileBytes = 2 + size[open] + size[closed[2]] + size[closed[1]] + 3;
    Publisher small(s.service(), dir, po);
    small.PublishNow();
    const std::string text = ReadText(dir + "/zorvic/tournaments.json");
    EXPECT_LE(text.size(), po.maxFileBytes);
    std::vector<int64_t> listed;
    for (const Json& t : Json::parse(text)) listed.push_back(t["tournament_id"]);
    EXPECT_EQ(listed, (std::vector<int64_t>{closed[1], closed[2], open})) << "the oldest closed one goes first";

    // A final ranking keeps the best rows that fit.
    const std::string row = R"({"u":"Ann","r":1,"s":1000,"a":1})";
    // A row is 32 bytes here, so the limit is 2 + 64 + 1 + 5 = 72 bytes. Three rows would need 2 +
    // 96 + 2 = 100, so two remain.
    po.maxFileBytes = 2 + 2 * row.size() + 1 + 5;
    Publisher tiny(s.service(), dir_.path + "/tiny", po);
    tiny.PublishNow();
    const Json ranking = Json::parse(ReadText(dir_.path + "/tiny/zorvic/tournament_" + std::to_string(closed[0]) + ".json"));
    ASSERT_EQ(ranking.size(), 2u);
    EXPECT_EQ(ranking[0]["r"], 1);
}

TEST_P(Tournaments, UserInfoListsTheNewestFiftyRewards) {
    LiveServer& s = Start();
    const std::string ann = s.NewPlayer("Ann");
    std::vector<int64_t> ids;
    for (int i = 0; i < 53; ++i) {
        ids.push_back(s.NewTournament(3600, 1000));
        ASSERT_EQ(s.PostScore(ann, ids.back(), 5000).status, 200);
        ASSERT_TRUE(s.service().CloseTournament(ids.back()));
    }
    LiveServer::Reply info = s.Get("/zorvic/user/" + ann + "/info");
    EXPECT_LT(info.text.size(), 1u << 20);
    ASSERT_EQ(info.json["rewards"].size(), 50u);
    // The newest reward comes first. Of the 53, the three oldest, ids[0] to ids[2], are left out.
    EXPECT_EQ(info.json["rewards"][0]["tournament_id"], ids.back());
    // Claimed ones make room for the older ones.
    for (size_t i = 50; i < ids.size(); ++i)
        ASSERT_EQ(s.Post("/zorvic/tournament/reward", LiveServer::ClaimBody(ann, ids[i])).status, 200);
    info = s.Get("/zorvic/user/" + ann + "/info");
    ASSERT_EQ(info.json["rewards"].size(), 50u);
    // Claiming ids[50] to ids[52] leaves exactly fifty unclaimed, so the last place now goes to
    // the very first tournament.
    EXPECT_EQ(info.json["rewards"][49]["tournament_id"], ids[0]);
}

ZORVIC_BOTH_BACKENDS(Tournaments);

}  // namespace
}  // namespace zorvic::server::test
