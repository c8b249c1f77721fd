// zorvic-server under load, on SQLite and PostgreSQL: score posts from 64
// concurrent loopback clients (posts per second, p50 and p99 latency) and the
// same posts run straight on the service without HTTP, the baseline the HTTP
// figures are divided by; a bottom-ranked post among 100,000 ranked players
// (and the count of the players ahead it replaced); how long closing a
// 100,000-player tournament holds up other posts; the regeneration of
// tournaments.json with 10,000 ranked players; refusing a wide JSON object.
// PostgreSQL runs take the cluster address from ZORVIC_TEST_POSTGRES_URL
// (scripts/pg-cluster start DIR writes one to DIR/url).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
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
#include "server/RankIndex.h"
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
    explicit BenchStorage(bool postgres) {
        char pattern[] = "/tmp/zorvic-server-bench.XXXXXX";
        folder_ = mkdtemp(pattern);
        if (!postgres) {
            db_ = OpenSqlite(folder_ + "/bench.db");
        } else {
            const char* url = std::getenv("ZORVIC_TEST_POSTGRES_URL");
            if (!url || !*url) return;
            admin_ = url;
            name_ = "bench_" + std::to_string(::getpid());
            pqxx::connection admin(admin_);
            pqxx::nontransaction(admin).exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
            pqxx::nontransaction(admin).exec("CREATE DATABASE " + name_);
            const size_t slash = admin_.find("/postgres?");
            if (slash == std::string::npos) return;
            db_ = OpenPostgres(admin_.substr(0, slash) + "/" + name_ + admin_.substr(slash + 9),
                               DefaultDatabaseWorkers());
        }
        db_->Migrate();
    }
    ~BenchStorage() {
        db_.reset();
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

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Players and their times (10,000 to 99,999 ms) written straight into the
// tables, in one transaction, with the tournament's rank tree. Answers the
// ids as issued; the tables hold them in lower case.
std::vector<std::string> AddPlayers(Database& db, int64_t tournament, int count, int first = 0) {
    std::vector<std::string> uuids;
    db.Run([&](Transaction& tx) {
        uuids.clear();
        for (int i = first; i < first + count; ++i) {
            uuids.push_back(NewUuidV4());
            const std::string name = "player" + std::to_string(i);
            tx.Execute("INSERT INTO players (uuid, username, name_key, avatar_id, signature, created_at)"
                       " VALUES ($1, $2, $3, $4, $5, $6)",
                       {Lower(uuids.back()), name, name, int64_t{i % 100}, "sig", kStart});
            if (tournament > 0)
                tx.Execute("INSERT INTO scores (tournament_id, uuid, score, ts, signature, updated_at)"
                           " VALUES ($1, $2, $3, $4, $5, $6)",
                           {tournament, Lower(uuids.back()), 10000 + int64_t{i} * 7919 % 90000, kStart, "sig",
                            kStart});
        }
        if (tournament > 0) rank_index::Build(tx, tournament);
    });
    return uuids;
}

// A signed score body as the game sends it.
std::string ScoreBody(const std::string& uuid, int64_t tournament, int64_t score, int64_t ts) {
    return Json{{"user_uuid", uuid}, {"uuid", ""}, {"tournament_id", tournament}, {"score", score}, {"ts", ts},
                {"signature", Sha256Hex(uuid + "-" + std::to_string(score) + "-" + std::to_string(tournament) + "-" +
                                        BenchSettings().scoreSalt + "-" + std::to_string(ts))},
                {"rank", 0}, {"updated_at", 0}, {"error", ""}}
        .dump();
}

constexpr int kClients = 64;
constexpr int kPostsPerClient = 20;

// Post `i` of client `c` in a round: the same times over HTTP and straight.
std::string RoundPost(const std::vector<std::string>& players, int64_t tournament, int64_t base, int64_t round, int c,
                      int i) {
    return ScoreBody(players[static_cast<size_t>(c)], tournament, 5000 + ((c * 131 + i * 17 + round) % 60000),
                     base + i);
}

double Percentile(std::vector<double>& values, size_t percent) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * percent / 100)];
}

// Sends one score body; answers "" when it was answered 200, else what went wrong.
using Poster = std::function<std::string(const std::string& body)>;

// Rounds of kClients clients each sending kPostsPerClient posts at once
// through the poster `connect` gives each client; counts posts per second
// and their p50 and p99 latency.
void PostRounds(benchmark::State& state, ManualClock& clock, const std::vector<std::string>& players,
                int64_t tournament, const std::function<Poster(int)>& connect) {
    std::vector<Poster> posters;
    for (int c = 0; c < kClients; ++c) posters.push_back(connect(c));
    std::vector<double> latencies;
    int64_t round = 0;
    for (auto _ : state) {
        // Every round stamps its posts with fresh seconds inside the window.
        const int64_t base = kStart + 1000 * ++round;
        clock.Set(base + kPostsPerClient / 2);
        std::vector<std::vector<double>> perClient(kClients);
        std::atomic<int> failures{0};
        std::mutex firstFailureMutex;
        std::string firstFailure;
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c) {
            clients.emplace_back([&, c] {
                for (int i = 0; i < kPostsPerClient; ++i) {
                    const std::string body = RoundPost(players, tournament, base, round, c, i);
                    const auto start = std::chrono::steady_clock::now();
                    const std::string failure = posters[static_cast<size_t>(c)](body);
                    perClient[static_cast<size_t>(c)].push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                    if (!failure.empty() && failures.fetch_add(1) == 0) {
                        std::lock_guard<std::mutex> lock(firstFailureMutex);
                        firstFailure = failure;
                    }
                }
            });
        }
        for (std::thread& t : clients) t.join();
        for (const auto& l : perClient) latencies.insert(latencies.end(), l.begin(), l.end());
        if (failures.load() > 0) {
            state.SkipWithError(("a score post failed: " + firstFailure).c_str());
            break;
        }
    }
    if (latencies.empty()) return;
    state.SetItemsProcessed(static_cast<int64_t>(latencies.size()));
    state.counters["p50_ms"] = Percentile(latencies, 50);
    state.counters["p99_ms"] = Percentile(latencies, 99);
}

// What both post benches share: storage, a service publishing as the server
// does, one open tournament and kClients players.
struct PostSetup {
    explicit PostSetup(bool postgres) : storage(postgres) {
        if (!storage.db()) return;
        service.emplace(*storage.db(), clock, BenchSettings());
        publisher.emplace(*service, storage.folder() + "/public", Publisher::Options{});
        service->SetOnPublicChange([this] { publisher->PublishTournaments(); });
        tournament = service->CreateTournament(OneList(100'000'000));
        players = AddPlayers(*storage.db(), 0, kClients);
    }
    BenchStorage storage;
    ManualClock clock{kStart};
    std::optional<GameService> service;
    std::optional<Publisher> publisher;
    int64_t tournament = 0;
    std::vector<std::string> players;
};

void ScorePosts(benchmark::State& state, bool postgres) {
    PostSetup setup(postgres);
    if (!setup.service) {
        state.SkipWithError("no PostgreSQL cluster: set ZORVIC_TEST_POSTGRES_URL");
        return;
    }
    HttpOptions http;
    // The server's default workers, on as many connections as the straight bench.
    http.threads = DefaultDatabaseWorkers();
    http.ratePerMinute = 0;
    http.log = false;
    HttpServer server(*setup.service, *setup.publisher, http);
    const int port = server.Bind();
    std::thread serving([&] { server.Run(); });
    while (!server.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    PostRounds(state, setup.clock, setup.players, setup.tournament, [port](int) -> Poster {
        auto client = std::make_shared<httplib::Client>("127.0.0.1", port);
        client->set_keep_alive(true);
        // Without it the body waits for the headers' delayed ACK (40 ms) on every post.
        client->set_tcp_nodelay(true);
        // Posts queue behind one another on SQLite's single writer: a slow answer is a result, not a failure.
        client->set_read_timeout(120, 0);
        return [client](const std::string& body) -> std::string {
            const auto result = client->Post("/zorvic/tournament/score", body, "application/json");
            if (result && result->status == 200) return "";
            return result ? std::to_string(result->status) + " " + result->body
                          : "no answer (" + httplib::to_string(result.error()) + ")";
        };
    });
    server.Stop();
    serving.join();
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

// The baseline of ScorePosts: the same 64 clients and posts, straight on the
// service (parse, signature check, the transaction), without HTTP.
void StraightPosts(benchmark::State& state, bool postgres) {
    PostSetup setup(postgres);
    if (!setup.service) {
        state.SkipWithError("no PostgreSQL cluster: set ZORVIC_TEST_POSTGRES_URL");
        return;
    }
    GameService& service = *setup.service;
    PostRounds(state, setup.clock, setup.players, setup.tournament, [&](int) -> Poster {
        return [&](const std::string& body) -> std::string {
            const Answer answer = service.PostScore(body);
            return answer.status == 200 ? "" : std::to_string(answer.status) + " " + answer.body.dump();
        };
    });
}

constexpr int kRanked = 100'000;

// One player among 100,000 ranked ones posts a time that is still the worst
// (a little better than its last, so the tree changes too) and is answered
// its rank, straight on the service.
// A tournament with kRanked players holding a time.
int64_t RankedTournament(BenchStorage& storage, GameService& service) {
    const int64_t tournament = service.CreateTournament(OneList(100'000'000));
    for (int first = 0; first < kRanked; first += 10'000) AddPlayers(*storage.db(), tournament, 10'000, first);
    return tournament;
}

void BottomPost(benchmark::State& state, bool postgres) {
    BenchStorage storage(postgres);
    if (!storage.db()) {
        state.SkipWithError("no PostgreSQL cluster: set ZORVIC_TEST_POSTGRES_URL");
        return;
    }
    ManualClock clock(kStart);
    GameService service(*storage.db(), clock, BenchSettings());
    const int64_t tournament = RankedTournament(storage, service);
    const std::string last = AddPlayers(*storage.db(), 0, 1, kRanked).at(0);
    int64_t score = std::numeric_limits<int32_t>::max();
    int64_t ts = kStart;
    for (auto _ : state) {
        clock.Set(++ts);
        const Answer answer = service.PostScore(ScoreBody(last, tournament, --score, ts));
        if (answer.status != 200 || answer.body["rank"] != kRanked + 1) {
            state.SkipWithError(("unexpected answer " + answer.body.dump()).c_str());
            break;
        }
    }
}

// What a bottom post's rank cost before the tree: counting the players ahead.
void CountAhead(benchmark::State& state, bool postgres) {
    BenchStorage storage(postgres);
    if (!storage.db()) {
        state.SkipWithError("no PostgreSQL cluster: set ZORVIC_TEST_POSTGRES_URL");
        return;
    }
    ManualClock clock(kStart);
    GameService service(*storage.db(), clock, BenchSettings());
    const int64_t tournament = RankedTournament(storage, service);
    for (auto _ : state) {
        storage.db()->Run([&](Transaction& tx) {
            benchmark::DoNotOptimize(
                tx.Query("SELECT COUNT(*) FROM scores WHERE tournament_id = $1 AND score < $2", {tournament, 1'000'000})
                    .at(0)
                    .Int(0));
        });
    }
}

// Closes a tournament of 100,000 players (final ranks, rewards, the final
// ranking file) while 8 clients post scores to another one: the longest and
// the 99th-percentile wait of those posts, against the same posts without a
// close (the `calm_*` counters).
void CloseUnderLoad(benchmark::State& state, bool postgres) {
    BenchStorage storage(postgres);
    if (!storage.db()) {
        state.SkipWithError("no PostgreSQL cluster: set ZORVIC_TEST_POSTGRES_URL");
        return;
    }
    constexpr int kPosters = 8;
    ManualClock clock(kStart);
    GameService service(*storage.db(), clock, BenchSettings());
    Publisher publisher(service, storage.folder() + "/public", {});
    service.SetOnPublicChange([&] { publisher.PublishTournaments(); });
    const int64_t other = service.CreateTournament(OneList(100'000'000));
    constexpr int kEach = 50;  // players per poster, so stamps last: 50 x 400 posts
    const std::vector<std::string> posters = AddPlayers(*storage.db(), 0, kPosters * kEach, 10 * kRanked);
    // Posts until `stop`, each with a stamp not used before; answers every wait in ms.
    const auto load = [&](std::atomic<bool>& stop) {
        std::vector<std::vector<double>> waits(kPosters);
        std::vector<std::thread> threads;
        for (int c = 0; c < kPosters; ++c) {
            threads.emplace_back([&, c] {
                const int64_t now = clock.Now();
                for (int64_t i = 0; !stop.load() && i < kEach * 400; ++i) {
                    const std::string& uuid = posters[static_cast<size_t>(c * kEach + i % kEach)];
                    const std::string body = ScoreBody(uuid, other, 90000 - i, now - 200 + i / kEach);
                    const auto start = std::chrono::steady_clock::now();
                    service.PostScore(body);
                    waits[static_cast<size_t>(c)].push_back(
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
                }
            });
        }
        for (std::thread& t : threads) t.join();
        std::vector<double> all;
        for (const auto& w : waits) all.insert(all.end(), w.begin(), w.end());
        return all;
    };
    double closeMs = 0, worst = 0, p99 = 0, calmWorst = 0, calmP99 = 0;
    int64_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clock.Set(kStart + 100'000 * ++round);
        const int64_t closing = service.CreateTournament(OneList(3600));
        for (int first = 0; first < kRanked; first += 10'000)
            AddPlayers(*storage.db(), closing, 10'000, round * 2 * kRanked + first);
        std::atomic<bool> stop{false};
        std::vector<double> calm;
        std::thread calmLoad([&] { calm = load(stop); });
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        stop = true;
        calmLoad.join();
        clock.Set(clock.Now() + 1000);
        state.ResumeTiming();

        stop = false;
        std::vector<double> busy;
        std::thread busyLoad([&] { busy = load(stop); });
        const auto start = std::chrono::steady_clock::now();
        service.CloseTournament(closing);
        publisher.Flush(std::chrono::minutes(5));
        closeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        stop = true;
        busyLoad.join();
        worst = *std::max_element(busy.begin(), busy.end());
        p99 = Percentile(busy, 99);
        calmWorst = *std::max_element(calm.begin(), calm.end());
        calmP99 = Percentile(calm, 99);
    }
    state.counters["close_ms"] = closeMs;
    state.counters["wait_max_ms"] = worst;
    state.counters["wait_p99_ms"] = p99;
    state.counters["calm_max_ms"] = calmWorst;
    state.counters["calm_p99_ms"] = calmP99;
}

// A score body widened by `width` unknown members (1 MiB at most, the
// largest --max-body): refused by the service, against parsing it into the
// ordered object the service reads members from.
std::string WideBody(int64_t width) {
    std::string body = ScoreBody(NewUuidV4(), 1, 1000, kStart);
    body.pop_back();
    for (int64_t i = 0; i < width; ++i) body += ",\"m" + std::to_string(i) + "\":0";
    return body + "}";
}

void WideObjectRefused(benchmark::State& state) {
    BenchStorage storage(false);
    ManualClock clock(kStart);
    GameService service(*storage.db(), clock, BenchSettings());
    const std::string body = WideBody(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(service.PostScore(body).status);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

void WideObjectOrderedParse(benchmark::State& state) {
    const std::string body = WideBody(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(Json::parse(body, nullptr, false).size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * body.size()));
}

BENCHMARK_CAPTURE(StraightPosts, SQLite, false)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(StraightPosts, PostgreSQL, true)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(BottomPost, SQLite, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BottomPost, PostgreSQL, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CountAhead, SQLite, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CountAhead, PostgreSQL, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CloseUnderLoad, SQLite, false)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(CloseUnderLoad, PostgreSQL, true)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(WideObjectRefused)->Arg(1000)->Arg(10'000)->Arg(70'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(WideObjectOrderedParse)->Arg(1000)->Arg(10'000)->Arg(70'000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ScorePosts, SQLite, false)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(ScorePosts, PostgreSQL, true)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(PublishTenThousand, SQLite, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PublishTenThousand, PostgreSQL, true)->Unit(benchmark::kMillisecond);

}  // namespace
