// Storage under stress: ranks from the counted tree against a plain count,
// closing in steps, publishing when the content folder cannot be written,
// stale pooled connections, account ids in any letter case, migration of an
// older database.
#include <algorithm>
#include <filesystem>
#include <map>
#include <random>

#include <pqxx/pqxx>

#include "ServerFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace zorvic::server::test {
namespace {

namespace fs = std::filesystem;
using Storage = ServerTest;

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A tournament on a one-answer English list, for a service without catalogue.
TournamentSpec OneAnswerList() {
    TournamentSpec spec;
    spec.language = "en";
    spec.list = Json::parse(R"({"answers":["RED"],"id":"L1-en","language":"en","title":"C","titleShort":"C"})");
    return spec;
}

// The competition rank of a time among best times: 1 + the players faster.
int64_t ExpectedRank(const std::map<std::string, int64_t>& best, int64_t score) {
    return 1 + std::count_if(best.begin(), best.end(), [&](const auto& entry) { return entry.second < score; });
}

TEST_P(Storage, RanksFromTheTreeMatchACountOfThePlayersAhead) {
    ServiceOptions so;
    so.closeChunkRows = 3;  // ties fall across the steps of the close
    HttpOptions http;
    http.ratePerMinute = 0;
    LiveServer& s = Start(http, so);
    const int64_t t = s.NewTournament(3600, 10);
    std::vector<std::string> players;
    for (int i = 0; i < 12; ++i) players.push_back(s.NewPlayer("Player " + std::to_string(i)));
    // Few distinct times, so most posts tie with others; some improve, some not.
    std::mt19937 random(7);
    std::uniform_int_distribution<int64_t> time(1, 6);
    std::map<std::string, int64_t> best;
    for (int round = 0; round < 60; ++round) {
        const std::string& uuid = players[static_cast<size_t>(round) % players.size()];
        // Times near the edges of the tree too: 1 ms and the largest 32-bit time.
        const int64_t score = round == 5 ? 1 : round == 6 ? 2147483647 : 1000 * time(random);
        s.clock().Advance(1);
        const LiveServer::Reply r = s.PostScore(uuid, t, score);
        ASSERT_EQ(r.status, 200) << r.text;
        best[uuid] = best.count(uuid) ? std::min(best[uuid], score) : score;
        EXPECT_EQ(r.json["score"], best[uuid]) << "round " << round;
        EXPECT_EQ(r.json["rank"], ExpectedRank(best, best[uuid])) << "round " << round;
    }
    for (const auto& [uuid, score] : best) {
        const Json info = s.Get("/zorvic/user/" + uuid + "/info").json;
        ASSERT_EQ(info["scores"].size(), 1u);
        EXPECT_EQ(info["scores"][0]["rank"], ExpectedRank(best, score));
    }

    // Final ranks written three at a time equal the live ones.
    ASSERT_TRUE(s.service().CloseTournament(t));
    for (const auto& [uuid, score] : best) {
        const Json info = s.Get("/zorvic/user/" + uuid + "/info").json;
        EXPECT_EQ(info["scores"][0]["rank"], ExpectedRank(best, score));
        const int64_t rank = ExpectedRank(best, score);
        if (RewardForRank(rank, 10) > 0) {
            ASSERT_EQ(info["rewards"].size(), 1u);
            EXPECT_EQ(info["rewards"][0]["rank"], rank);
            EXPECT_EQ(info["rewards"][0]["reward"], RewardForRank(rank, 10));
        }
    }
    s.Published();
    const Json ranking = Json::parse(ReadText(s.PublicFile("tournament_" + std::to_string(t) + ".json")));
    ASSERT_EQ(ranking.size(), best.size());
    for (size_t i = 1; i < ranking.size(); ++i) {
        EXPECT_LE(ranking[i - 1]["s"], ranking[i]["s"]);
        const int64_t expected = ranking[i]["s"] == ranking[i - 1]["s"] ? ranking[i - 1]["r"].get<int64_t>()
                                                                        : static_cast<int64_t>(i) + 1;
        EXPECT_EQ(ranking[i]["r"], expected) << i;
    }
    // The tree of a closed tournament is gone: its ranks come from the results.
    int64_t nodes = -1;
    db_->Run([&](Transaction& tx) {
        nodes = tx.Query("SELECT COUNT(*) FROM rank_counts WHERE tournament_id = $1", {t}).at(0).Int(0);
    });
    EXPECT_EQ(nodes, 0);
}

TEST_P(Storage, AnInterruptedCloseResumesWithoutPayingTwice) {
    ServiceOptions so;
    so.closeChunkRows = 2;
    LiveServer& s = Start({}, so);
    const int64_t t = s.NewTournament(3600, 10);
    const std::string ann = s.NewPlayer("Ann"), bob = s.NewPlayer("Bob"), cid = s.NewPlayer("Cid");
    s.PostScore(ann, t, 1000);
    s.PostScore(bob, t, 2000);
    s.PostScore(cid, t, 2000);
    // As a crash leaves it: closed, the first step written and already claimed.
    db_->Run([&](Transaction& tx) {
        tx.Execute("UPDATE tournaments SET closed = 1, results_complete = 0 WHERE tournament_id = $1", {t});
        tx.Execute("INSERT INTO results (tournament_id, uuid, rank, score, reward, claimed_at)"
                   " VALUES ($1, $2, 1, 1000, 60, 0)",
                   {t, Lower(ann)});
    });
    EXPECT_EQ(s.service().FindTournament(t)->resultsComplete, false);
    ASSERT_EQ(s.Post("/zorvic/tournament/reward", LiveServer::ClaimBody(ann, t)).status, 200);
    EXPECT_EQ(s.service().CloseDue(), 0) << "nothing new to close";
    EXPECT_TRUE(s.service().FindTournament(t)->resultsComplete);
    EXPECT_TRUE(s.Get("/zorvic/user/" + ann + "/info").json["rewards"].empty()) << "the claim stands";
    for (const std::string& uuid : {bob, cid}) {
        const Json info = s.Get("/zorvic/user/" + uuid + "/info").json;
        ASSERT_EQ(info["rewards"].size(), 1u);
        EXPECT_EQ(info["rewards"][0]["rank"], 2);
        EXPECT_EQ(info["rewards"][0]["reward"], 50);
    }
}

// The content folder cannot be written: a regular file stands where the
// folder goes, which stops root as well as anyone (a full disk fails the
// same writes, later). The score is stored and answered all the same, and
// the files follow once the folder is back.
TEST_P(Storage, AFailedPublishNeitherFailsTheScoreNorStaysStale) {
    Publisher::Options po;
    po.firstRetry = std::chrono::milliseconds(5);
    po.longestRetry = std::chrono::milliseconds(50);
    LiveServer& s = Start({}, {}, po);
    const int64_t t = s.NewTournament();
    const std::string ann = s.NewPlayer("Ann");
    const fs::path folder = fs::path(s.PublicFile("")).parent_path();
    const fs::path away = folder.string() + ".away";
    fs::rename(folder, away);
    std::ofstream(folder) << "not a folder";

    const LiveServer::Reply posted = s.PostScore(ann, t, 4321);
    EXPECT_EQ(posted.status, 200) << posted.text;
    EXPECT_EQ(posted.json["rank"], 1);
    // Never written while the folder is missing, so no wait can succeed.
    EXPECT_FALSE(s.publisher().Flush(std::chrono::milliseconds(50)));
    EXPECT_EQ(ReadText((away / "tournaments.json").string()).find("4321"), std::string::npos);
    // A replay of the same post is still a replay: the first one was stored.
    EXPECT_EQ(s.Post("/zorvic/tournament/score", LiveServer::ScoreBody(ann, t, 4321, s.clock().Now())).status, 409);

    fs::remove(folder);
    fs::rename(away, folder);
    s.Published();
    const Json list = Json::parse(ReadText(s.PublicFile("tournaments.json")));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["ranking"], Json::parse(R"([{"u":"Ann","r":1,"s":4321,"a":1}])"));
}

// A change made elsewhere (an admin command whose write failed, another
// instance) reaches the files at the next unasked refresh.
TEST_P(Storage, TheListCatchesUpWithChangesMadeElsewhere) {
    Publisher::Options po;
    po.refresh = std::chrono::milliseconds(10);
    LiveServer& s = Start({}, {}, po);
    ManualClock clock(kStart);
    GameService elsewhere(*db_, clock, TestSettings());
    const int64_t t = elsewhere.CreateTournament(OneAnswerList());
    // The deadline only bounds a failure; the file's content is the event.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool listed = false;
    while (!listed && std::chrono::steady_clock::now() < deadline) {
        for (const Json& tournament : Json::parse(ReadText(s.PublicFile("tournaments.json")), nullptr, false))
            listed = listed || (tournament.is_object() && tournament["tournament_id"] == t);
        if (!listed) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(listed);
}

// Account ids in any letter case address the same account (RFC 4122), while
// signatures cover the text the game sent.
TEST_P(Storage, AccountIdsMatchInAnyLetterCase) {
    LiveServer& s = Start();
    const int64_t t = s.NewTournament(3600, 50);
    const std::string issued = s.NewPlayer("Ann");
    ASSERT_NE(issued, Lower(issued)) << "issued in upper case";
    const std::string lower = Lower(issued);
    const LiveServer::Reply posted = s.PostScore(lower, t, 9000);
    ASSERT_EQ(posted.status, 200) << posted.text;
    EXPECT_EQ(posted.json["uuid"], lower);
    s.clock().Advance(1);
    EXPECT_EQ(s.PostScore(issued, t, 8000).json["score"], 8000) << "the same account's best";
    for (const std::string& uuid : {issued, lower}) {
        const Json info = s.Get("/zorvic/user/" + uuid + "/info").json;
        ASSERT_EQ(info["scores"].size(), 1u) << uuid;
        EXPECT_EQ(info["scores"][0]["score"], 8000);
    }
    ASSERT_TRUE(s.service().CloseTournament(t));
    ASSERT_EQ(s.Get("/zorvic/user/" + lower + "/info").json["rewards"].size(), 1u);
    const LiveServer::Reply claimed = s.Post("/zorvic/tournament/reward", LiveServer::ClaimBody(lower, t));
    EXPECT_EQ(claimed.json["signature"], LiveServer::ClaimSignature(lower, t, 300));
    EXPECT_TRUE(s.Get("/zorvic/user/" + issued + "/info").json["rewards"].empty()) << "paid once, whatever the case";
    EXPECT_EQ(s.Post("/zorvic/tournament/reward", LiveServer::ClaimBody(issued, t)).json["signature"],
              LiveServer::ClaimSignature(issued, t, 300));
}

// A database written before the counted tree and the lower-case ids.
TEST_P(Storage, AnOlderDatabaseIsBroughtUpToDate) {
    ManualClock clock(kStart);
    GameService service(*db_, clock, TestSettings());
    const int64_t t = service.CreateTournament(OneAnswerList());
    const std::string a = NewUuidV4(), b = NewUuidV4();
    db_->Run([&](Transaction& tx) {
        tx.Execute("DROP TABLE schema_version");
        tx.Execute("DROP TABLE rank_counts");
        tx.Execute("DROP INDEX scores_order");
        tx.Execute("ALTER TABLE tournaments DROP COLUMN results_complete");
        int64_t n = 0;
        for (const std::string& uuid : {a, b}) {
            tx.Execute("INSERT INTO players (uuid, username, name_key, avatar_id, signature, created_at)"
                       " VALUES ($1, $2, $2, 1, 's', 0)",
                       {uuid, "p" + std::to_string(n)});
            tx.Execute("INSERT INTO scores (tournament_id, uuid, score, ts, signature, updated_at)"
                       " VALUES ($1, $2, $3, 0, 's', 0)",
                       {t, uuid, 5000 + 1000 * n++});
        }
    });
    db_->Migrate();
    db_->Migrate();  // once is enough; again changes nothing
    EXPECT_EQ(service.UserInfo(Lower(b)).body["scores"][0]["rank"], 2);
    EXPECT_EQ(service.UserInfo(a).body["scores"][0]["rank"], 1);
    int64_t upper = -1;
    db_->Run([&](Transaction& tx) {
        upper = tx.Query("SELECT COUNT(*) FROM scores WHERE uuid <> LOWER(uuid)").at(0).Int(0);
    });
    EXPECT_EQ(upper, 0);
}

// After PostgreSQL ends the pool's connections (as a restart does), the next
// requests are served on fresh ones instead of failing.
TEST_P(Storage, StalePooledConnectionsAreReplaced) {
    if (GetParam() != "PostgreSQL") GTEST_SKIP() << "SQLite keeps no connections to a server";
    LiveServer& s = Start();
    const int64_t t = s.NewTournament();
    const std::string ann = s.NewPlayer("Ann");
    // Several transactions at once, so the pool holds several idle connections.
    std::vector<std::thread> warm;
    for (int i = 0; i < 4; ++i)
        warm.emplace_back([&] { db_->Run([](Transaction& tx) { tx.Query("SELECT pg_sleep(0.05)"); }); });
    for (std::thread& w : warm) w.join();

    pqxx::connection admin(database_->Where());
    const pqxx::result ended = pqxx::nontransaction(admin).exec(
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database()"
        " AND pid <> pg_backend_pid()");
    ASSERT_GE(ended.size(), 2u);
    for (int i = 0; i < 3; ++i) {
        s.clock().Advance(1);
        const LiveServer::Reply r = s.PostScore(ann, t, 5000 - i);
        EXPECT_EQ(r.status, 200) << i << ": " << r.text;
    }
    EXPECT_EQ(s.Get("/zorvic/user/" + ann + "/info").status, 200);
}

// libpqxx 6.4 does not free the error result of a statement whose
// connection was lost (a few KiB per lost connection): not ours to report.
struct LibpqxxLostConnectionLeak {
#if defined(__SANITIZE_ADDRESS__)
    LibpqxxLostConnectionLeak() { __lsan_disable(); }
    ~LibpqxxLostConnectionLeak() { __lsan_enable(); }
#endif
};

// A connection that dies inside a transaction, before its commit: the
// transaction runs again on a fresh connection, once.
TEST_P(Storage, ATransactionCutByALostConnectionRunsOnceMore) {
    if (GetParam() != "PostgreSQL") GTEST_SKIP() << "SQLite keeps no connections to a server";
    const LibpqxxLostConnectionLeak known;
    int attempts = 0;
    db_->Run([&](Transaction& tx) {
        if (++attempts == 1) tx.Query("SELECT pg_terminate_backend(pg_backend_pid())");
        tx.Execute("INSERT INTO schema_version (version) VALUES (0)");
    });
    EXPECT_EQ(attempts, 2);
    int64_t rows = 0;
    db_->Run([&](Transaction& tx) {
        rows = tx.Query("SELECT COUNT(*) FROM schema_version WHERE version = 0").at(0).Int(0);
    });
    EXPECT_EQ(rows, 1) << "the first attempt changed nothing";
    // Twice in a row is a real outage: reported, not retried forever.
    attempts = 0;
    EXPECT_THROW(db_->Run([&](Transaction& tx) {
        ++attempts;
        tx.Query("SELECT pg_terminate_backend(pg_backend_pid())");
    }),
                 DatabaseError);
    EXPECT_EQ(attempts, 2);
}

ZORVIC_BOTH_BACKENDS(Storage);

}  // namespace
}  // namespace zorvic::server::test
