// Load for zorvic-server over loopback, for bench/server-load:
//   http_load posts PORT CONNECTIONS SECONDS TOURNAMENT   signed score posts on kept-alive connections
//   http_load straight DATABASE CONNECTIONS SECONDS TOURNAMENT POOL
//                                                       the same clients and posts straight on the
//                                                       service over DATABASE (a pool of POOL
//                                                       connections, as the server's workers; 0: the
//                                                       server's default), no HTTP
//   http_load slow PORT IDLE SLOW SECONDS PATH           new clients' requests while IDLE silent and
//                                                       SLOW one-byte-a-second connections stay open
// The score salt comes from ZORVIC_SCORE_SALT and the player salt from
// ZORVIC_PLAYER_SALT. Prints one JSON object: requests, per second, p50 and p99 in ms, errors.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Clock.h"
#include "server/Crypto.h"
#include "server/Database.h"
#include "server/GameService.h"
#include "server/HttpServer.h"
#include "server/Publisher.h"
#include "server/Settings.h"
#include "tests/server/RawHttp.h"

namespace {

using namespace zorvic::server;
using test::PostRequest;
using test::RawConnection;
using Json = nlohmann::ordered_json;
using SteadyClock = std::chrono::steady_clock;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) {
        std::fprintf(stderr, "http_load: %s is not set\n", name);
        std::exit(2);
    }
    return value;
}

struct Latencies {
    std::mutex mutex;
    std::vector<double> ms;
    std::atomic<long> errors{0};
    void Add(std::vector<double>& mine) {
        std::lock_guard lock(mutex);
        ms.insert(ms.end(), mine.begin(), mine.end());
    }
    void Print(double seconds) {
        std::sort(ms.begin(), ms.end());
        auto at = [&](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
        std::printf("{\"requests\":%zu,\"per_second\":%.0f,\"p50_ms\":%.3f,\"p99_ms\":%.3f,\"errors\":%ld}\n", ms.size(),
                    ms.size() / seconds, at(0.50), at(0.99), errors.load());
    }
};

double Ms(SteadyClock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// One client's exchange: a POST of `body` to `path`, answered with its
// status and body; none when the connection failed.
struct Reply {
    int status;
    std::string body;
};
using Exchange = std::function<std::optional<Reply>(const std::string& path, const std::string& body)>;

// Each client posts as its own players; a player's (tournament, ts) may be
// used once, so each one takes 600 stamps inside the server's window.
int Posts(int clients, int seconds, int64_t tournament, const std::function<Exchange(int)>& connect) {
    const std::string playerSalt = Env("ZORVIC_PLAYER_SALT"), scoreSalt = Env("ZORVIC_SCORE_SALT");
    Latencies all;
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    const auto started = SteadyClock::now();
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            const Exchange exchange = connect(c);
            std::minstd_rand random(static_cast<unsigned>(c + 1));
            std::vector<double> mine;
            mine.reserve(200000);
            int player = 0;
            std::string uuid;
            int64_t stamp = 0, firstStamp = 0;
            while (!stop.load(std::memory_order_relaxed)) {
                if (uuid.empty() || stamp >= firstStamp + 590) {
                    const std::string name = "b" + std::to_string(c) + "x" + std::to_string(player++) + "r" +
                                             std::to_string(random() % 100000);
                    const std::string body =
                        Json{{"username", name}, {"avatar_id", 1}, {"signature", Sha256Hex("<>-" + playerSalt + "-" + name + "-1")}}.dump();
                    const auto answer = exchange("/zorvic/user", body);
                    if (!answer || answer->status != 200) break;
                    uuid = Json::parse(answer->body)["uuid"];
                    firstStamp = stamp = static_cast<int64_t>(time(nullptr)) - 290;
                }
                const int64_t score = 1000 + static_cast<int64_t>(random() % 100000);
                const int64_t ts = stamp++;
                const std::string body =
                    Json{{"user_uuid", uuid}, {"uuid", ""}, {"tournament_id", tournament}, {"score", score}, {"ts", ts},
                         {"signature", Sha256Hex(uuid + "-" + std::to_string(score) + "-" + std::to_string(tournament) +
                                                 "-" + scoreSalt + "-" + std::to_string(ts))},
                         {"rank", 0}, {"updated_at", 0}, {"error", ""}}
                        .dump();
                const auto t0 = SteadyClock::now();
                const auto answer = exchange("/zorvic/tournament/score", body);
                if (!answer) break;
                if (answer->status != 200) ++all.errors;
                mine.push_back(Ms(SteadyClock::now() - t0));
            }
            all.Add(mine);
        });
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    stop = true;
    for (auto& t : threads) t.join();
    all.Print(std::chrono::duration<double>(SteadyClock::now() - started).count());
    return 0;
}

int HttpPosts(int port, int connections, int seconds, int64_t tournament) {
    return Posts(connections, seconds, tournament, [port](int) -> Exchange {
        auto conn = std::make_shared<RawConnection>(port);
        return [conn](const std::string& path, const std::string& body) -> std::optional<Reply> {
            if (!conn->Send(PostRequest(path, body))) return std::nullopt;
            const auto answer = conn->Read();
            if (!answer) return std::nullopt;
            return Reply{answer->status, answer->body};
        };
    });
}

// The baseline of HttpPosts: the service the server runs, over the same
// database, with the same pool size and publishing, called by the clients'
// threads themselves.
int StraightPosts(const std::string& database, int clients, int seconds, int64_t tournament, int pool) {
    Settings settings;
    settings.playerSalt = Env("ZORVIC_PLAYER_SALT");
    settings.scoreSalt = Env("ZORVIC_SCORE_SALT");
    settings.claimSalt = "unused";
    const std::unique_ptr<Database> db = OpenDatabase(database, pool > 0 ? pool : DefaultDatabaseWorkers());
    db->Migrate();
    SystemClock clock;
    GameService service(*db, clock, settings);
    char pattern[] = "/tmp/zorvic-straight.XXXXXX";
    const std::string folder = mkdtemp(pattern);
    int result = 0;
    {
        Publisher publisher(service, folder + "/public", Publisher::Options{});
        service.SetOnPublicChange([&publisher] { publisher.PublishTournaments(); });
        result = Posts(clients, seconds, tournament, [&service](int) -> Exchange {
            return [&service](const std::string& path, const std::string& body) -> std::optional<Reply> {
                const Answer answer = path == "/zorvic/user" ? service.CreatePlayer(body) : service.PostScore(body);
                return Reply{answer.status, answer.body.dump()};
            };
        });
    }
    std::filesystem::remove_all(folder);
    return result;
}

int Slow(int port, int idle, int slow, int seconds, const std::string& path) {
    std::vector<std::unique_ptr<RawConnection>> silent, trickling;
    for (int i = 0; i < idle; ++i) silent.push_back(std::make_unique<RawConnection>(port));
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: bench\r\nX-Padding: " + std::string(200, 'p') + "\r\n\r\n";
    for (int i = 0; i < slow; ++i) trickling.push_back(std::make_unique<RawConnection>(port));
    std::atomic<bool> stop{false};
    // One byte a second on each slow connection, never a whole request in the run.
    std::thread trickle([&] {
        for (size_t sent = 0; !stop.load() && sent < request.size() - 4; ++sent) {
            for (auto& c : trickling) c->Send(request.substr(sent, 1));
            for (int tick = 0; tick < 100 && !stop.load(); ++tick) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    Latencies all;
    std::vector<double> mine;
    const auto started = SteadyClock::now();
    while (SteadyClock::now() - started < std::chrono::seconds(seconds)) {
        const auto t0 = SteadyClock::now();
        RawConnection fresh(port);
        const bool ok = fresh.Send("GET " + path + " HTTP/1.1\r\nHost: bench\r\n\r\n") && fresh.Read();
        if (!ok) ++all.errors;
        mine.push_back(Ms(SteadyClock::now() - t0));
        // A new client every 10 ms: the measure is latency, not throughput.
        std::this_thread::sleep_until(t0 + std::chrono::milliseconds(10));
    }
    stop = true;
    trickle.join();
    all.Add(mine);
    all.Print(std::chrono::duration<double>(SteadyClock::now() - started).count());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "posts" && argc == 6)
        return HttpPosts(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoll(argv[5]));
    if (mode == "straight" && argc == 7)
        return StraightPosts(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoll(argv[5]), std::atoi(argv[6]));
    if (mode == "slow" && argc == 7)
        return Slow(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), argv[6]);
    std::fprintf(stderr, "usage: http_load posts PORT CONNECTIONS SECONDS TOURNAMENT\n"
                         "       http_load straight DATABASE CONNECTIONS SECONDS TOURNAMENT POOL\n"
                         "       http_load slow PORT IDLE SLOW SECONDS PATH\n");
    return 2;
}
