// Two instances behind nginx on one PostgreSQL (scripts/cluster): players
// create accounts, post, replay and claim through the balancer while one
// instance is killed and started again.
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "RawHttp.h"
#include "ServerFixture.h"
#include "harness/ServerProcess.h"

namespace zorvic::server::test {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Owns one running cluster, started and stopped through scripts/cluster. The state folder tells
// the script which cluster is meant. As a member it outlives the destructor's body, so it is still
// there when stop runs.
class Cluster {
public:
    // A constructor cannot return a failure, so the outcome is kept for Ok(). The last colon is
    // searched for because the scheme has one too: a url ending in :8080 gives 8080, and one
    // without a port gives 0, which Ok() refuses.
    Cluster() {
        ok_ = Run("start") == 0;
        const std::string url = ReadText(state_.path + "/url");
        const size_t colon = url.rfind(':');
        if (ok_ && colon != std::string::npos) port_ = std::atoi(url.c_str() + colon + 1);
    }
    ~Cluster() { Run("stop"); }
    bool Ok() const { return ok_ && port_ > 0; }
    int Port() const { return port_; }
    // The first word of args is the script's command; the state folder is slipped in after it and
    // the rest follows. "kill 1" becomes kill 'FOLDER' 1, and "start" becomes start 'FOLDER'.
    // Returns the exit code, or -1 when the script could not be run or did not exit normally. The
    // output, errors included, is handed over even on failure.
    int Run(const std::string& args, std::string* out = nullptr) const {
        const std::string command = "ZORVIC_SERVER='" + zorvic::test::ServerProcess::Binary() + "' bash '" +
                                    std::string(ZORVIC_SOURCE_DIR) + "/scripts/cluster' " + args.substr(0, args.find(' ')) +
                                    " '" + state_.path + "'" +
                                    (args.find(' ') == std::string::npos ? "" : args.substr(args.find(' '))) + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return -1;
        std::string text;
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
        const int rc = pclose(pipe);
        if (out) *out = text;
        if (rc != 0) std::fprintf(stderr, "scripts/cluster %s: %s\n", args.c_str(), text.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    // Reads the id at the start of the output; with no number there the result is 0, so callers
    // check for more than 0. The coin cost of 10 is the same 10 given to RewardForRank in the
    // test: change them together.
    int64_t CreateTournament() const {
        std::string out;
        Run("admin tournament create --lang en --list L001-en --duration 3600 --coin-cost 10", &out);
        return std::atoll(out.c_str());
    }

private:
    TempDir state_;
    bool ok_ = false;
    int port_ = 0;
};

// One player on a kept-alive connection through the balancer, under an
// address of its own (the balancer forwards it; the instances trust the balancer).
class Player {
public:
    // index + 1 is the last part of the address, so it has to stay below 255. Two players with the
    // same index share an address.
    Player(int port, int index, const Settings& salts)
        : port_(port), address_("198.51.100." + std::to_string(index + 1)), salts_(salts) {}

    struct Result {
        std::optional<RawAnswer> answer;
        SteadyClock::time_point start, end;
        // A refusal in the 4xx range is an answer, not a failure: only silence or a server error
        // counts.
        bool Failed() const { return !answer || answer->status >= 500; }
        Json json() const { return answer ? Json::parse(answer->body, nullptr, false) : Json(); }
    };
    // Sends once and never retries, so a lost answer is seen by the caller. The clock starts
    // before connecting, which puts connection time inside the request.
    Result Send(const std::string& method, const std::string& path, const std::string& body = "") {
        Result r;
        r.start = SteadyClock::now();
        if (!conn_ || !conn_->Open()) conn_ = std::make_unique<RawConnection>(port_);
        const std::string forwarded = "X-Forwarded-For: " + address_ + "\r\n";
        const std::string request = method == "GET" ? GetRequest(path, forwarded) : PostRequest(path, body, forwarded);
        if (conn_->Send(request)) r.answer = conn_->Read();
        // A connection that gave no full answer is dropped, so a late reply cannot be taken for
        // the answer to the next request.
        if (!r.answer) conn_.reset();
        r.end = SteadyClock::now();
        (r.Failed() ? failures : successes).push_back(r);
        return r;
    }
    // The signed text is uuid, score, tournament, salt and ts joined by dashes, in that order.
    // Nothing in the body is random: the same arguments give the same body.
    std::string ScoreBody(const std::string& uuid, int64_t tournament, int64_t score, int64_t ts) const {
        return Json{{"user_uuid", uuid}, {"uuid", ""}, {"tournament_id", tournament}, {"score", score}, {"ts", ts},
                    {"signature", Sha256Hex(uuid + "-" + std::to_string(score) + "-" + std::to_string(tournament) +
                                            "-" + salts_.scoreSalt + "-" + std::to_string(ts))},
                    {"rank", 0}, {"updated_at", 0}, {"error", ""}}
            .dump();
    }
    // The signed text ends in -2, the avatar_id sent beside it: change both together.
    std::string PlayerBody(const std::string& name) const {
        return Json{{"username", name}, {"avatar_id", 2}, {"signature", Sha256Hex("<>-" + salts_.playerSalt + "-" + name + "-2")}}
            .dump();
    }

    // Filled by every Send without a lock, so a Player may be used by one thread at a time and
    // read by another only after a join.
    std::vector<Result> failures, successes;

private:
    int port_;
    std::string address_;
    Settings salts_;
    std::unique_ptr<RawConnection> conn_;
};

TEST(Cluster, PlayersThroughNginxLoseNothingWhileAnInstanceIsKilledAndRestarted) {
    Cluster cluster;
    ASSERT_TRUE(cluster.Ok()) << "scripts/cluster start failed";
    const Settings salts = Settings::Load(std::string(ZORVIC_SOURCE_DIR) + "/assets/settings.json");
    // The first stays open to the end, for the stored times; the second is closed later, so that
    // it has rewards to claim.
    const int64_t open = cluster.CreateTournament();
    const int64_t rewarded = cluster.CreateTournament();
    ASSERT_GT(open, 0);
    ASSERT_GT(rewarded, 0);

    constexpr int kPlayers = 8, kRounds = 30;
    std::atomic<int> done{0};
    std::vector<std::unique_ptr<Player>> players;
    // Sized before the threads start. Each thread touches only its own slot, so these need no
    // lock, unlike replayFailures, which all of them share.
    std::vector<std::string> uuids(kPlayers);
    std::vector<std::vector<int64_t>> sent(kPlayers), acknowledged(kPlayers);
    std::vector<std::string> replayFailures;
    std::mutex failuresMutex;
    for (int i = 0; i < kPlayers; ++i) players.push_back(std::make_unique<Player>(cluster.Port(), i, salts));

    std::vector<std::thread> threads;
    for (int i = 0; i < kPlayers; ++i) {
        threads.emplace_back([&, i] {
            Player& p = *players[i];
            // An account whose answer was lost may exist already: the next try takes another name.
            for (int attempt = 0; attempt < 5 && uuids[i].empty(); ++attempt) {
                // The attempt is part of the name: player 0 tries P0n0, then P0n1.
                const Player::Result r = p.Send("POST", "/zorvic/user", p.PlayerBody("P" + std::to_string(i) + "n" + std::to_string(attempt)));
                if (!r.Failed() && r.answer->status == 200) uuids[i] = r.json().value("uuid", "");
            }
            if (uuids[i].empty()) return;
            // Starting 100 seconds back keeps each ts in the past: the last round uses base + 29.
            const int64_t base = static_cast<int64_t>(time(nullptr)) - 100;
            for (int round = 0; round < kRounds; ++round) {
                // Lower is better here, so each round improves on the last: player 0 goes from
                // 100000 down to 97100. Subtracting i keeps the players' scores apart.
                const int64_t score = 100000 - round * 100 - i;
                const std::string body = p.ScoreBody(uuids[i], open, score, base + round);
                // Noted before sending, as a score whose answer is lost may still have been
                // stored.
                sent[i].push_back(score);
                const Player::Result posted = p.Send("POST", "/zorvic/tournament/score", body);
                ++done;
                if (posted.Failed()) continue;
                if (posted.answer->status == 200) acknowledged[i].push_back(score);
                // The same post again, on whichever instance: refused.
                const Player::Result replayed = p.Send("POST", "/zorvic/tournament/score", body);
                ++done;
                if (!replayed.Failed() && replayed.json() != Json({{"error", "replayed_score"}})) {
                    std::lock_guard lock(failuresMutex);
                    replayFailures.push_back(replayed.answer->body);
                }
                // Scores from 5000 to 5007 give each player a different result in the tournament
                // that pays rewards.
                if (round == 0) p.Send("POST", "/zorvic/tournament/score", p.ScoreBody(uuids[i], rewarded, 5000 + i, base));
            }
        });
    }
    // Kill one instance part-way, start it again later; the players never wait for either.
    auto waitFor = [&](int count) {
        const auto deadline = SteadyClock::now() + std::chrono::seconds(120);
        while (done.load() < count && SteadyClock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    // The kill comes after 120 finished posts and the restart after 240. Each round makes up to
    // two counted posts, about 480 in all, so both fall while the players are busy.
    waitFor(kPlayers * kRounds / 2);
    ASSERT_EQ(cluster.Run("kill 1"), 0);
    // Taken once the kill command has returned, so a request started later has only the other
    // instance to rely on and must succeed.
    const SteadyClock::time_point killed = SteadyClock::now();
    waitFor(kPlayers * kRounds);
    ASSERT_EQ(cluster.Run("restart 1"), 0);
    for (std::thread& t : threads) t.join();

    // The message is built only when the check fails, so an empty list is never indexed.
    EXPECT_TRUE(replayFailures.empty()) << replayFailures.size() << " replays accepted, first: " << replayFailures[0];
    // Only a request under way when the instance died may fail; one per player at most.
    int failures = 0;
    for (const auto& p : players) {
        for (const Player::Result& f : p->failures) {
            ++failures;
            EXPECT_LT(f.start, killed) << "a request sent after the kill failed: "
                                      << (f.answer ? std::to_string(f.answer->status) : "no answer");
        }
    }
    EXPECT_LE(failures, kPlayers);
    RecordProperty("failed_in_flight", failures);

    for (int i = 0; i < kPlayers; ++i) {
        ASSERT_FALSE(uuids[i].empty()) << i;
        ASSERT_FALSE(acknowledged[i].empty()) << i;
        const Player::Result info = players[i]->Send("GET", "/zorvic/user/" + uuids[i] + "/info");
        ASSERT_FALSE(info.Failed()) << i;
        // Stays -1 when the tournament is not among the scores. That passes the first check below,
        // but not the second, as -1 was never sent.
        int64_t stored = -1;
        const Json answer = info.json();
        for (const Json& s : answer["scores"])
            if (s["tournament_id"] == open) stored = s["score"].get<int64_t>();
        // No acknowledged time is lost: the stored best is at least as good, and one this player sent.
        EXPECT_LE(stored, *std::min_element(acknowledged[i].begin(), acknowledged[i].end())) << i;
        EXPECT_NE(std::find(sent[i].begin(), sent[i].end(), stored), sent[i].end()) << i << ": " << stored;
    }

    // Rewards: each paid once, whichever instance answers each of two claims at once.
    ASSERT_EQ(cluster.Run("admin tournament close --id " + std::to_string(rewarded)), 0);
    std::vector<std::thread> claimers;
    // Three entries per player, in this order: the second connection's answer, the player's own,
    // then the reward as listed before claiming.
    std::vector<std::vector<Json>> claims(kPlayers);
    for (int i = 0; i < kPlayers; ++i) {
        claimers.emplace_back([&, i] {
            const Player::Result info = players[i]->Send("GET", "/zorvic/user/" + uuids[i] + "/info");
            // Leaves the claims empty, which the size check after the join reports.
            if (info.Failed() || info.json()["rewards"].size() != 1) return;
            const Json claim = {{"user_uuid", uuids[i]}, {"tournament_id", rewarded}, {"error", ""}, {"signature", ""}};
            // A Player handles one request at a time, so the simultaneous claim needs another one
            // with its own connection.
            Player second(cluster.Port(), i, salts);
            std::thread other([&] { claims[i].push_back(second.Send("POST", "/zorvic/tournament/reward", claim.dump()).json()); });
            const Json mine = players[i]->Send("POST", "/zorvic/tournament/reward", claim.dump()).json();
            // Joined before this thread adds its entries: the two never write to claims[i]
            // together, and the order stays fixed.
            other.join();
            claims[i].push_back(mine);
            claims[i].push_back(info.json()["rewards"][0]);
        });
    }
    for (std::thread& t : claimers) t.join();
    for (int i = 0; i < kPlayers; ++i) {
        ASSERT_EQ(claims[i].size(), 3u) << "player " << i << " had no reward to claim";
        const int64_t amount = claims[i][2]["reward"];
        EXPECT_EQ(amount, RewardForRank(claims[i][2]["rank"], 10)) << i;
        const std::string signature = Sha256Hex(uuids[i] + "-" + std::to_string(rewarded) + "-" + salts.claimSalt + "-" +
                                                std::to_string(amount));
        // The signature covers player, tournament and amount, with no time in it, so both claims
        // must get the same one whichever came first.
        EXPECT_EQ(claims[i][0]["signature"], signature) << i;
        EXPECT_EQ(claims[i][1]["signature"], signature) << i;
        // Once claimed, the reward is no longer listed.
        EXPECT_TRUE(players[i]->Send("GET", "/zorvic/user/" + uuids[i] + "/info").json()["rewards"].empty()) << i;
    }
}

}  // namespace
}  // namespace zorvic::server::test
