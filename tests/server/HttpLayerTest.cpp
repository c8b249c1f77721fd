// The HTTP layer itself: what stays on a connection after an error answer,
// slow and idle clients, the connection cap, chunked bodies, the client
// address behind a load balancer.
#include <condition_variable>
#include <mutex>
#include <vector>

#include "RawHttp.h"
#include "ServerFixture.h"
#include "server/TrustedProxies.h"

namespace zorvic::server::test {
namespace {

using HttpLayer = ServerTest;

// A rate-limited request's body must be consumed with it: were it parsed as
// the next request, a proxy reusing the connection would be smuggled into.
TEST_P(HttpLayer, ARateLimitedBodyIsNeverReadAsTheNextRequest) {
    HttpOptions http;
    http.ratePerMinute = 1;
    http.rateBurst = 1;
    LiveServer& s = Start(http);
    ASSERT_EQ(s.Get("/zorvic/user//info").status, 200);  // the one request of the burst
    const struct {
        const char* label;
        std::string body;
    } cases[] = {
        {"a body holding a request", GetRequest("/zorvic/tournaments.json")},
        {"a JSON body", s.PlayerBody("Ann", 1)},
        {"a body holding a pipelined POST", PostRequest("/zorvic/user", s.PlayerBody("Bob", 1))},
    };
    for (const auto& c : cases) {
        RawConnection conn(s.port());
        ASSERT_TRUE(conn.Send(PostRequest("/zorvic/user", c.body) + GetRequest("/zorvic/remote_config.json")))
            << c.label;
        const std::optional<RawAnswer> limited = conn.Read();
        ASSERT_TRUE(limited) << c.label;
        EXPECT_EQ(limited->status, 429) << c.label;
        EXPECT_EQ(limited->Header("retry-after"), "60") << c.label;
        EXPECT_EQ(Json::parse(limited->body), Json({{"error", "too_many_requests"}})) << c.label;
        // The next answer is the GET sent after the body, and nothing else follows it.
        const std::optional<RawAnswer> next = conn.Read();
        ASSERT_TRUE(next) << c.label;
        EXPECT_EQ(next->status, 200) << c.label;
        EXPECT_EQ(Json::parse(next->body).value("trash_joker_cost", 0), 40) << c.label;
        conn.Close();
    }
}

// A body the server does not read to its end leaves nothing it could trust
// on the connection: the answer closes it.
TEST_P(HttpLayer, BodiesOverTheLimitOrOfTwoLengthsCloseTheConnection) {
    LiveServer& s = Start();
    const std::string name = "Cid";
    const std::string player = s.PlayerBody(name, 3);
    auto chunked = [](const std::vector<std::string>& chunks) {
        std::string text = "POST /zorvic/user HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n";
        for (const std::string& c : chunks) {
            char size[16];
            std::snprintf(size, sizeof size, "%zx\r\n", c.size());
            text += size + c + "\r\n";
        }
        return text + "0\r\n\r\n";
    };
    const struct {
        const char* label;
        std::string request;
        int status;
    } cases[] = {
        {"chunked, one chunk over", chunked({std::string(5000, ' ')}), 413},
        {"chunked, small chunks adding up", chunked(std::vector<std::string>(100, std::string(50, ' '))), 413},
        {"announced length over", PostRequest("/zorvic/user", std::string(5000, ' ')), 413},
        {"chunked under the limit", chunked({player.substr(0, 10), player.substr(10)}), 200},
        {"a length and chunked together",
         "POST /zorvic/user HTTP/1.1\r\nHost: t\r\nContent-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" +
             GetRequest("/zorvic/tournaments.json"),
         400},
    };
    for (const auto& c : cases) {
        RawConnection conn(s.port());
        ASSERT_TRUE(conn.Send(c.request)) << c.label;
        const std::optional<RawAnswer> answer = conn.Read();
        ASSERT_TRUE(answer) << c.label;
        EXPECT_EQ(answer->status, c.status) << c.label << ": " << answer->body;
        if (c.status != 200) {
            EXPECT_EQ(Json::parse(answer->body), Json({{"error", c.status == 413 ? "too_large" : "bad_request"}}))
                << c.label;
            EXPECT_TRUE(conn.WaitClosed()) << c.label;
            EXPECT_EQ(conn.Leftover().find("HTTP/1.1"), std::string::npos) << c.label << ": a second answer";
        } else {
            EXPECT_EQ(Json::parse(answer->body)["username"], name) << c.label;
        }
    }
}

// Clients that send nothing, or one byte now and then, cost a socket each:
// everybody else is served meanwhile.
TEST_P(HttpLayer, SlowAndIdleClientsDoNotHoldUpOthers) {
    HttpOptions http;
    http.threads = 2;
    LiveServer& s = Start(http);
    std::vector<std::unique_ptr<RawConnection>> idle, slow;
    for (int i = 0; i < 300; ++i) idle.push_back(std::make_unique<RawConnection>(s.port()));
    for (int i = 0; i < 40; ++i) {
        slow.push_back(std::make_unique<RawConnection>(s.port()));
        ASSERT_TRUE(slow.back()->Send("POST /zorvic/user HTTP/1.1\r\nHost: t\r\nContent-Length: 100\r\n"));
    }
    // Half of the slow ones got their headers out and stall in the body.
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(slow[i]->Send("\r\n{\"user"));
    for (int round = 0; round < 3; ++round) {
        for (auto& c : slow) ASSERT_TRUE(c->Send("x"));
        const LiveServer::Reply created = s.Post("/zorvic/user", s.PlayerBody("Dee" + std::to_string(round), 1));
        EXPECT_EQ(created.status, 200) << round << ": " << created.text;
        EXPECT_EQ(s.Get("/zorvic/tournaments.json").status, 200) << round;
    }
    EXPECT_GE(s.http().Connections(), 340);
}

TEST_P(HttpLayer, EachPhaseOfARequestHasItsTimeOut) {
    HttpOptions http;
    http.headerTimeout = std::chrono::milliseconds(300);
    http.bodyTimeout = std::chrono::milliseconds(300);
    http.idleTimeout = std::chrono::milliseconds(300);
    LiveServer& s = Start(http);
    const struct {
        const char* label;
        std::string sent;
    } cases[] = {
        {"idle, never a byte", ""},
        {"idle after an answered request", GetRequest("/zorvic/user//info")},
        {"headers never finished", "GET /zorvic/tournaments.json HTTP/1.1\r\nHost:"},
        {"a body announced but not sent", "POST /zorvic/user HTTP/1.1\r\nHost: t\r\nContent-Length: 50\r\n\r\n{"},
    };
    for (const auto& c : cases) {
        RawConnection conn(s.port());
        ASSERT_TRUE(conn.Send(c.sent)) << c.label;
        EXPECT_TRUE(conn.WaitClosed()) << c.label;
    }
}

// A full server makes room for a newcomer by closing the connection that
// has been idle longest, never one with a request under way.
TEST_P(HttpLayer, AFullServerClosesTheLongestIdleConnection) {
    HttpOptions http;
    http.maxConnections = 4;
    http.ioThreads = 1;  // so the order in which connections fall idle is the order of their answers
    LiveServer& s = Start(http);
    std::vector<std::unique_ptr<RawConnection>> kept;
    for (int i = 0; i < 3; ++i) {
        kept.push_back(std::make_unique<RawConnection>(s.port()));
        ASSERT_TRUE(kept.back()->Send(GetRequest("/zorvic/user//info")));
        ASSERT_TRUE(kept.back()->Read()) << i;
    }
    // The fourth is in the middle of its headers: busy, not idle.
    RawConnection busy(s.port());
    ASSERT_TRUE(busy.Send("GET /zorvic/tournaments.json HTTP/1.1\r\n"));
    const std::optional<RawAnswer> newcomer = Exchange(s.port(), GetRequest("/zorvic/tournaments.json"));
    ASSERT_TRUE(newcomer);
    EXPECT_EQ(newcomer->status, 200);
    EXPECT_TRUE(kept[0]->WaitClosed()) << "the longest idle";
    ASSERT_TRUE(busy.Send("Host: t\r\n\r\n"));
    const std::optional<RawAnswer> finished = busy.Read();
    ASSERT_TRUE(finished) << "the busy one was closed";
    EXPECT_EQ(finished->status, 200);
    ASSERT_TRUE(kept[1]->Send(GetRequest("/zorvic/user//info")));
    EXPECT_TRUE(kept[1]->Read()) << "a younger idle one was closed";
}

// The rate limit's client: only a trusted balancer may name it.
TEST_P(HttpLayer, ForwardedForIsBelievedFromTrustedPeersOnly) {
    const struct {
        const char* label;
        std::vector<std::string> trusted;
        bool separateBuckets;  // two forwarded clients get a bucket each
    } cases[] = {
        {"no balancer configured", {}, false},
        {"a balancer elsewhere: the loopback peer forges the header", {"10.0.0.0/8", "fd00::/8"}, false},
        {"loopback is the balancer", {"127.0.0.0/8"}, true},
    };
    for (const auto& c : cases) {
        HttpOptions http;
        http.ratePerMinute = 1;
        http.rateBurst = 1;
        http.trustedProxies = c.trusted;
        LiveServer& s = Start(http);
        auto status = [&](const std::string& forwarded) {
            const std::optional<RawAnswer> a =
                Exchange(s.port(), GetRequest("/zorvic/user//info", "X-Forwarded-For: " + forwarded + "\r\n"));
            return a ? a->status : 0;
        };
        EXPECT_EQ(status("198.51.100.7"), 200) << c.label;
        EXPECT_EQ(status("203.0.113.9"), c.separateBuckets ? 200 : 429) << c.label;
        EXPECT_EQ(status("198.51.100.7"), 429) << c.label;
        server_.reset();
    }
}

// The real database behind a gate the test holds shut, so a request can be
// kept inside the worker pool for as long as the test needs.
class GatedDatabase : public Database {
public:
    explicit GatedDatabase(Database& inner) : inner_(inner) {}
    void Run(const std::function<void(Transaction&)>& body) override {
        Enter();
        inner_.Run(body);
    }
    void Read(const std::function<void(Transaction&)>& body) override {
        Enter();
        inner_.Read(body);
    }
    std::string ShareLock() const override { return inner_.ShareLock(); }
    std::string UpdateLock() const override { return inner_.UpdateLock(); }
    std::string SerialKey() const override { return inner_.SerialKey(); }
    std::string Name() const override { return inner_.Name(); }
    int64_t StepRows() const override { return inner_.StepRows(); }
    void Shut() {
        std::lock_guard lock(mutex_);
        open_ = false;
        entered_ = 0;
    }
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Deadline only bounds a failure.
    bool WaitEntered(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return entered_ >= count; });
    }

private:
    // Counts the caller in and holds it while the gate is shut.
    void Enter() {
        std::unique_lock lock(mutex_);
        ++entered_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }

    Database& inner_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool open_ = true;
    int entered_ = 0;
};

// A full pool answers at once instead of queueing; the I/O threads keep
// serving files meanwhile.
TEST_P(HttpLayer, AFullWorkerPoolAnswers503AndFilesAreStillServed) {
    GatedDatabase gated(*db_);
    HttpOptions http;
    http.threads = 2;
    http.queue = 0;
    http.sweepSeconds = 3600;
    LiveServer s(gated, dir_.path, http);
    gated.Shut();
    // Both workers held inside the database: the pool is full.
    RawConnection working(s.port()), waiting(s.port());
    ASSERT_TRUE(working.Send(PostRequest("/zorvic/user", s.PlayerBody("Gus", 1))));
    ASSERT_TRUE(waiting.Send(PostRequest("/zorvic/user", s.PlayerBody("Hal", 1))));
    ASSERT_TRUE(gated.WaitEntered(2));
    const std::optional<RawAnswer> refused = Exchange(s.port(), PostRequest("/zorvic/user", s.PlayerBody("Ivy", 1)));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    EXPECT_EQ(refused->Header("retry-after"), "1");
    EXPECT_EQ(Json::parse(refused->body), Json({{"error", "server_busy"}}));
    EXPECT_EQ(s.Get("/zorvic/remote_config.json").status, 200);
    gated.Open();
    for (RawConnection* c : {&working, &waiting}) {
        const std::optional<RawAnswer> done = c->Read();
        ASSERT_TRUE(done);
        EXPECT_EQ(done->status, 200) << done->body;
    }
}

TEST(TrustedProxies, TheClientIsTheRightMostUntrustedHop) {
    const TrustedProxies proxies({"127.0.0.1", "10.0.0.0/8", "2001:db8::/32"});
    const struct {
        const char* peer;
        const char* forwarded;
        const char* client;
    } cases[] = {
        {"198.51.100.1", "1.2.3.4", "198.51.100.1"},        // an untrusted peer's header is ignored
        {"127.0.0.1", "", "127.0.0.1"},                      // a trusted peer without a header
        {"127.0.0.1", "1.2.3.4", "1.2.3.4"},
        {"127.0.0.1", "6.6.6.6, 1.2.3.4", "1.2.3.4"},        // the client's own forged entry stays left
        {"127.0.0.1", "1.2.3.4, 10.1.2.3", "1.2.3.4"},       // through two balancers
        {"127.0.0.1", "10.9.9.9,10.1.2.3", "10.9.9.9"},      // every hop trusted: the farthest
        {"127.0.0.1", "1.2.3.4, bogus", "127.0.0.1"},        // garbage ends the walk at the last believed hop
        {"2001:db8::5", "2001:db9::1", "2001:db9::1"},       // IPv6
        {"2001:db9::5", "1.2.3.4", "2001:db9::5"},
        {"::ffff:10.0.0.1", "1.2.3.4", "1.2.3.4"},           // an IPv4 peer on a dual-stack socket
    };
    for (const auto& c : cases) EXPECT_EQ(proxies.Client(c.peer, c.forwarded), c.client) << c.peer << " / " << c.forwarded;
    for (const char* bad : {"10.0.0.0/33", "::/129", "10.0.0", "host/8", "10.0.0.0/", "10.0.0.0/-1"})
        EXPECT_THROW(TrustedProxies({bad}), std::invalid_argument) << bad;
}

ZORVIC_BOTH_BACKENDS(HttpLayer);

}  // namespace
}  // namespace zorvic::server::test
