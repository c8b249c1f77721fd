// zorvic-server under load: score posts from 64 concurrent loopback clients
// (posts per second, p50 and p99 latency), and the regeneration of
// tournaments.json with 10,000 ranked players, on SQLite and PostgreSQL.
// PostgreSQL runs take the cluster address from ZORVIC_TEST_POSTGRES_URL
// (scripts/pg-cluster start DIR writes one to DIR/url).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>

#include "server/Catalogue.h"
#include "server/Clock.h"
#include "server/Crypto.h"
#include "server/Database.h"
#include "server/GameService.h"
#include "server/HttpServer.h"
#include "server/Publisher.h"
#include "server/Settings.h"

namespace {

using namespace zorvic::server;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// Start of the manual clock, in Unix seconds, and the creation time of the players written by
// AddPlayers.
constexpr int64_t kStart = 1'700'000'000;

// The service and the posting clients both take their salts from here. The signatures computed in
// ScorePosts match only while both sides use the same scoreSalt.
Settings BenchSettings() {
    Settings s;
    s.playerSalt = "benchPlayer1";
    s.scoreSalt = "benchScoreSalt16";
    s.claimSalt = "benchClaim12";
    return s;
}

// A temporary folder and a database of its own: an SQLite file in the
// folder, or a new database in the PostgreSQL cluster, dropped afterwards.
class BenchStorage {
public:
    // Leaves db_ null when the PostgreSQL address is missing or has no "/postgres?" in it; the
    // benchmarks test db() and skip themselves in that case.
    explicit BenchStorage(bool postgres) {
        // mkdtemp writes the final name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/zorvic-server-bench.XXXXXX";
        folder_ = mkdtemp(pattern);
        if (!postgres) {
            db_ = OpenSqlite(folder_ + "/bench.db");
        } else {
            const char* url = std::getenv("ZORVIC_TEST_POSTGRES_URL");
            if (!url || !*url) return;
            admin_ = url;
            // The process id keeps two runs at once apart. Within one process the name comes back
            // for each storage, hence the drop before the create.
            name_ = "bench_" + std::to_string(::getpid());
            pqxx::connection admin(admin_);
            // PostgreSQL refuses to create or drop a database inside a transaction block, so both
            // statements run as nontransaction. FORCE ends sessions still connected to the old
            // database.
            pqxx::nontransaction(admin).exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
            pqxx::nontransaction(admin).exec("CREATE DATABASE " + name_);
            // Swaps the database name and keeps the query part: "/postgres" is 9 characters long,
            // so substr(slash + 9) starts at the question mark.
            const size_t slash = admin_.find("/postgres?");
            if (slash == std::string::npos) return;
            db_ = OpenPostgres(admin_.substr(0, slash) + "/" + name_ + admin_.substr(slash + 9), 16);
        }
        db_->Migrate();
    }
    ~BenchStorage() {
        // Our own connections close first, before the database is dropped and the folder with the
        // SQLite file removed.
        db_.reset();
        // An empty name means no database was created. Errors from the drop are swallowed because
        // an exception must not leave a destructor.
        if (!name_.empty()) {
            try {
                pqxx::connection admin(admin_);
                pqxx::nontransaction(admin).exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
            } catch (const std::exception&) {
            }
        }
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    Database* db() { return db_.get(); }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_, admin_, name_;
    std::unique_ptr<Database> db_;
};

TournamentSpec OneList(int64_t duration) {
    TournamentSpec spec;
    spec.language = "en";
    spec.list = Json{{"answers", {"RED", "BLUE", "GREEN"}}, {"id", "L1-en"}, {"language", "en"},
                     {"title", "Colours"}, {"titleShort", "Colours"}};
    spec.duration = duration;
    // Has to agree with the three answers in the list above.
    spec.answerCount = 3;
    return spec;
}

// Players and their times written straight into the tables, in one transaction.
std::vector<std::string> AddPlayers(Database& db, int64_t tournament, int count) {
    std::vector<std::string> uuids;
    // Index i in the returned list is player i, which is how ScorePosts gives each client its own
    // player.
    db.Run([&](Transaction& tx) {
        for (int i = 0; i < count; ++i) {
            uuids.push_back(NewUuidV4());
            const std::string name = "player" + std::to_string(i);
            tx.Execute("INSERT INTO players (uuid, username, name_key, avatar_id, signature, created_at)"
                       " VALUES ($1, $2, $3, $4, $5, $6)",
                       {uuids.back(), name, name, int64_t{i % 100}, "sig", kStart});
            // Tournament 0 means players without scores. Otherwise scores run from 10000 to 99999
            // and stay distinct up to 90,000 players, as 7919 and 90000 share no factor: player 0
            // gets 10000, player 1 17919, player 12 15028.
            if (tournament > 0)
                tx.Execute("INSERT INTO scores (tournament_id, uuid, score, ts, signature, updated_at)"
                           " VALUES ($1, $2, $3, $4, $5, $6)",
                           {tournament, uuids.back(), int64_t{10000 + (i * 7919) % 90000}, kStart, "sig", kStart});
        }
    });
    return uuids;
}

void ScorePosts(benchmark::State& state, bool postgres) {
    BenchStorage storage(postgres);
    if (!storage.db()) {
        state.SkipWithError("no PostgreSQL cluster: set ZORVIC_TEST_POSTGRES_URL");
        return;
    }
    constexpr int kClients = 64;
    constexpr int kPostsPerClient = 20;
    ManualClock clock(kStart);
    GameService service(*storage.db(), clock, BenchSettings());
    Publisher publisher(service, storage.folder() + "/public", {});
    // The publisher needs the service to be built, so the callback joining them comes afterwards,
    // and before the first tournament is created.
    service.SetOnPublicChange([&] { publisher.PublishTournaments(); });
    // Rounds move the clock on by 1000 seconds each, so this duration leaves room for nearly
    // 100,000 of them.
    const int64_t tournament = service.CreateTournament(OneList(100'000'000));
    const std::vector<std::string> players = AddPlayers(*storage.db(), 0, kClients);
    HttpOptions http;
    http.threads = kClients;
    http.ratePerMinute = 0;
    http.log = false;
    HttpServer server(service, publisher, http);
    // Bind comes first because the clients need the port; the wait below keeps them from
    // connecting before the server thread is running.
    const int port = server.Bind();
    std::thread serving([&] { server.Run(); });
    while (!server.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    std::vector<double> latencies;
    int64_t round = 0;
    for (auto _ : state) {
        // Every round stamps its posts with fresh seconds inside the window.
        const int64_t base = kStart + 1000 * ++round;
        // The clock stands still at the middle of the round: timestamps run from base to base + 19
        // and the server's time is base + 10, so no post is more than 10 seconds off.
        clock.Set(base + kPostsPerClient / 2);
        // One list per client, so the threads record their times without a lock.
        std::vector<std::vector<double>> perClient(kClients);
        std::atomic<int> failures{0};
        std::mutex firstFailureMutex;
        std::string firstFailure;
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            // Everything but c is captured by reference, which the joins below make valid; c is
            // copied because the loop goes on changing it.
            clients.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", port);
                client.set_keep_alive(true);
                // Posts queue behind one another on SQLite's single writer: a slow answer is a result, not a failure.
                client.set_read_timeout(120, 0);
                for (int i = 0; i < kPostsPerClient; ++i) {
                    const int64_t ts = base + i;
                    // Scores lie between 5000 and 64999 and change with client, post and round:
                    // client 2, post 3, round 1 gives 5000 + 262 + 51 + 1 = 5314.
                    const int64_t score = 5000 + ((c * 131 + i * 17 + round) % 60000);
                    const std::string& uuid = players[static_cast<size_t>(c)];
                    // The signature hashes player, score, tournament, salt and timestamp in this
                    // order, joined by hyphens, so it must be built from the same values as the
                    // fields beside it.
                    const std::string body =
                        Json{{"user_uuid", uuid}, {"uuid", ""}, {"tournament_id", tournament}, {"score", score},
                             {"ts", ts},
                             {"signature", Sha256Hex(uuid + "-" + std::to_string(score) + "-" +
                                                     std::to_string(tournament) + "-" + BenchSettings().scoreSalt +
                                                     "-" + std::to_string(ts))},
                             {"rank", 0}, {"updated_at", 0}, {"error", ""}}
                            .dump();
                    // Started once the body is ready, so hashing and JSON are not part of the
                    // latency.
                    const auto start = std::chrono::steady_clock::now();
                    const auto result = client.Post("/zorvic/tournament/score", body, "application/json");
                    perClient[static_cast<size_t>(c)].push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                    if (!result || result->status != 200) {
                        // fetch_add returns the old count, so only the first failure stores its
                        // text. It is read after the joins.
                        if (failures.fetch_add(1) == 0) {
                            std::lock_guard<std::mutex> lock(firstFailureMutex);
                            firstFailure = result ? std::to_string(result->status) + " " + result->body
                                                  : "no answer (" + httplib::to_string(result.error()) + ")";
                        }
                    }
                }
            });
        }
        for (std::thread& t : clients) t.join();
        for (const auto& l : perClient) latencies.insert(latencies.end(), l.begin(), l.end());
        if (failures.load() > 0) {
            state.SkipWithError(("a score post failed: " + firstFailure).c_str());
            // SkipWithError does not leave the loop by itself. The break still passes through the
            // server's shutdown below, where the thread has to be joined before it is destroyed.
            break;
        }
    }
    server.Stop();
    serving.join();
    if (latencies.empty()) return;
    std::sort(latencies.begin(), latencies.end());
    state.SetItemsProcessed(static_cast<int64_t>(latencies.size()));
    // With one round of 64 x 20 = 1280 posts, p50 is the sorted entry 640 and p99 entry 1267.
    state.counters["p50_ms"] = latencies[latencies.size() / 2];
    state.counters["p99_ms"] = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
}

void PublishTenThousand(benchmark::State& state, bool postgres) {
    BenchStorage storage(postgres);
    if (!storage.db()) {
        state.SkipWithError("no PostgreSQL cluster: set ZORVIC_TEST_POSTGRES_URL");
        return;
    }
    ManualClock clock(kStart);
    GameService service(*storage.db(), clock, BenchSettings());
    const int64_t open = service.CreateTournament(OneList(86400));
    const int64_t closed = service.CreateTournament(OneList(3600));
    AddPlayers(*storage.db(), open, 10000);
    // The closed one holds the same players' final ranks.
    storage.db()->Run([&](Transaction& tx) {
        tx.Execute("INSERT INTO scores (tournament_id, uuid, score, ts, signature, updated_at)"
                   " SELECT $1, uuid, score + 1, ts, signature, updated_at FROM scores WHERE tournament_id = $2",
                   {closed, open});
    });
    // Closed only after its scores are in, so the closing covers all 10,000 of them.
    service.CloseTournament(closed);
    // No change callback is set in this benchmark, so the publisher runs only in the loop, over
    // the same data each time.
    Publisher publisher(service, storage.folder() + "/public", {});
    for (auto _ : state) publisher.PublishTournaments();
    state.counters["bytes"] =
        static_cast<double>(fs::file_size(publisher.ContentFolder() + "/tournaments.json"));
}

// Wall time, because the posts are made by other threads whose CPU time the benchmark thread does
// not count. The two seconds gather more rounds for the p99.
BENCHMARK_CAPTURE(ScorePosts, SQLite, false)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(ScorePosts, PostgreSQL, true)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(PublishTenThousand, SQLite, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PublishTenThousand, PostgreSQL, true)->Unit(benchmark::kMillisecond);

}  // namespace
