/*
 * Drives HttpClient against a local TestHttpServer and checks what its completions receive:
 * status, body and error. Send, Get and PostJson only queue work and return; Poll, WaitAll or
 * CancelAll, called on the test's own thread, then run the completions. A reply from the server
 * keeps its status even when it counts as a failure, while a request that got no reply ends with
 * status 0 and an error text. Completions write into locals captured by reference, so each test
 * waits for them before those locals go.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <optional>
#include <thread>

#include "engine/platform/HttpClient.h"
#include "harness/TestHttpServer.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using zorvic::test::TestHttpRequest;
using zorvic::test::TestHttpResponse;
using zorvic::test::TestHttpServer;

class HttpClientTest : public ::testing::Test {
protected:
    // Sends one request and polls until it completes.
    HttpResponse Run(const HttpRequest& request) {
        // An optional tells a completion that never ran from one that delivered an empty response.
        std::optional<HttpResponse> result;
        client_.Send(request, [&result](const HttpResponse& response) { result = response; });
        client_.WaitAll(20);
        EXPECT_TRUE(result.has_value()) << "no completion for " << request.url;
        // EXPECT doesn't stop the test, so a missing completion hands back a default response and
        // the caller's checks still have something to read.
        return result.value_or(HttpResponse{});
    }

    HttpRequest Get(const std::string& path) {
        HttpRequest request;
        request.url = server_.Url(path);
        return request;
    }

    HttpRequest Post(const std::string& path, const std::string& body) {
        // Starts from Get for the URL, then replaces the method.
        HttpRequest request = Get(path);
        request.method = "POST";
        request.body = body;
        return request;
    }

    // Members are destroyed in reverse order, so the client goes first, while the server it may
    // still be talking to is there.
    TestHttpServer server_;
    HttpClient client_;
};

struct AnswerCase {
    const char* name;
    HttpRequest request;
    long status;
    std::string body;
    bool ok;
};

TEST_F(HttpClientTest, AnswersCarryStatusAndBodyWhateverTheStatus) {
    server_.Route("GET", "/zorvic/tournaments.json", TestHttpResponse{200, R"([{"id":1}])"});
    server_.Route("POST", "/zorvic/user", TestHttpResponse{400, R"({"error":"invalid_username"})"});
    server_.Route("GET", "/zorvic/tournament_9.json", TestHttpResponse{404, "no such ranking", "text/plain"});
    const AnswerCase cases[] = {
        {"200", Get("/zorvic/tournaments.json"), 200, R"([{"id":1}])", true},
        {"404 with body", Get("/zorvic/tournament_9.json"), 404, "no such ranking", false},
        {"unrouted", Get("/nothing"), 404, "not found", false},
        {"400 with JSON", Post("/zorvic/user", R"({"username":"x"})"), 400, R"({"error":"invalid_username"})", false},
    };
    for (const AnswerCase& c : cases) {
        const HttpResponse response = Run(c.request);
        EXPECT_EQ(response.status, c.status) << c.name;
        EXPECT_EQ(response.body, c.body) << c.name;
        // A 404 or 400 is an answer, not a transport failure: the error stays empty and only Ok()
        // turns false.
        EXPECT_EQ(response.error, "") << c.name;
        EXPECT_EQ(response.Ok(), c.ok) << c.name;
    }
}

TEST_F(HttpClientTest, PostSendsUtf8JsonWithItsContentType) {
    server_.Route("POST", "/zorvic/tournament/score", TestHttpResponse{200, "{}"});
    const std::string json = "{\"username\":\"Zoé ✓\",\"score\":1234}";
    std::optional<HttpResponse> result;
    client_.PostJson(server_.Url("/zorvic/tournament/score"), json,
                     [&result](const HttpResponse& response) { result = response; });
    client_.WaitAll(20);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->Ok());
    const std::vector<TestHttpRequest> received = server_.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].Header("Content-Type"), "application/json; charset=utf-8");
    // The body holds two-byte and three-byte characters, so a length counted in characters would
    // cut the JSON short.
    EXPECT_EQ(received[0].body, json);
}

TEST_F(HttpClientTest, TransportFailuresGiveStatusZeroAndAReadableError) {
    // Bound but not listening: connections to it are refused.
    const int closedSocket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    // The port stays 0 from the braces above, which makes bind pick a free one; getsockname then
    // reads which it was, for the URL below.
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(closedSocket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(getsockname(closedSocket, reinterpret_cast<sockaddr*>(&address), &size), 0);
    server_.NeverAnswer("/slow");

    HttpRequest refused;
    refused.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/zorvic/user";
    HttpRequest silent = Get("/slow");
    // Short enough to keep the test quick; the server holds this request without an answer, so the
    // timeout alone can end it.
    silent.timeoutSeconds = 0.3;
    HttpRequest badMethod = Get("/x");
    badMethod.method = "DELETE";
    // Only the web is reachable: no local files through a crafted address.
    HttpRequest localFile;
    localFile.url = "file:///etc/hostname";
    const std::pair<HttpRequest, const char*> cases[] = {{refused, "connect"},
                                                         {silent, "Timeout"},
                                                         {badMethod, "unsupported method"},
                                                         {localFile, "Unsupported protocol"}};
    for (const auto& [request, reason] : cases) {
        const HttpResponse response = Run(request);
        EXPECT_EQ(response.status, 0) << reason;
        EXPECT_FALSE(response.Ok()) << reason;
        EXPECT_NE(response.error.find(reason), std::string::npos) << response.error;
        // The error names the request's method as well as the reason, so a log line can be traced
        // to its request.
        EXPECT_NE(response.error.find(request.method), std::string::npos) << response.error;
    }
    // The silent request did reach the server, and a single hit shows that it wasn't sent again
    // after the timeout.
    EXPECT_EQ(server_.Hits("/slow"), 1);
    // Held open until now so that no other process could take the port and accept the connection
    // meant to be refused.
    close(closedSocket);
}

TEST_F(HttpClientTest, LargeBodiesArriveWhole) {
    std::string big(5 << 20, '\0');
    // The 26-letter cycle doesn't divide evenly into power-of-two buffers, so a block lost,
    // repeated or swapped on the way changes the text.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    server_.Route("GET", "/big", TestHttpResponse{200, big});
    server_.Route("POST", "/echo", [](const TestHttpRequest& request) { return TestHttpResponse{200, request.body}; });
    HttpRequest get = Get("/big");
    HttpRequest post = Post("/echo", big);
    // Both requests need the higher limit, since the echo brings the 5 MiB back as an answer too.
    get.maxBodyBytes = post.maxBodyBytes = HttpRequest::kContentBodyLimit;
    EXPECT_EQ(Run(get).body, big);
    EXPECT_EQ(Run(post).body, big);
}

// An answer over the request's limit fails with the server's status, so it
// never reads as offline; one at the limit arrives whole.
TEST_F(HttpClientTest, AnswersOverTheSizeLimitFail) {
    server_.Route("GET", "/sized", TestHttpResponse{200, std::string(4096, 'x')});
    // The limit is inclusive: 4096 bytes pass a limit of 4096 and fail one of 4095.
    const std::pair<size_t, bool> cases[] = {{4096, true}, {4095, false}, {100, false}};
    for (auto [limit, arrives] : cases) {
        HttpRequest request = Get("/sized");
        request.maxBodyBytes = limit;
        const HttpResponse response = Run(request);
        EXPECT_EQ(response.Ok(), arrives) << limit << " " << response.error;
        EXPECT_EQ(response.status, 200) << limit;
        // A body cut off by the limit is dropped whole, so a caller never sees the first part of
        // it.
        EXPECT_EQ(response.body.size(), arrives ? 4096u : 0u) << limit;
        if (!arrives) {
            EXPECT_NE(response.error.find("larger than"), std::string::npos) << response.error;
        }
    }
    EXPECT_EQ(HttpRequest{}.maxBodyBytes, HttpRequest::kApiBodyLimit);
}

// Each handler waits until every request has reached the server, which
// only happens when the client has them all in flight at once.
TEST_F(HttpClientTest, ManyRequestsAreInFlightTogether) {
    constexpr int kCount = 16;
    // Guards waiting, which the server's handlers change while several of them run at once.
    std::mutex mutex;
    std::condition_variable arrived;
    int waiting = 0;
    for (int i = 0; i < kCount; ++i) {
        server_.Route("GET", "/n/" + std::to_string(i), [&, i](const TestHttpRequest&) {
            std::unique_lock<std::mutex> lock(mutex);
            ++waiting;
            arrived.notify_all();
            // The wait gives up the lock, which lets the other handlers count themselves in. After
            // 60 seconds it answers 503 instead of hanging, and the status check below reports it.
            const bool all = arrived.wait_for(lock, std::chrono::seconds(60), [&] { return waiting == kCount; });
            return TestHttpResponse{all ? 200 : 503, std::to_string(i)};
        });
    }
    std::vector<std::string> bodies(kCount);
    int completions = 0;
    // Completions run on this thread, so bodies and completions need no lock, unlike the handlers'
    // counter.
    const auto mainThread = std::this_thread::get_id();
    for (int i = 0; i < kCount; ++i) {
        // i is copied because the loop moves on before the completion runs; a reference would give
        // it a later value or a dead variable.
        client_.Get(server_.Url("/n/" + std::to_string(i)), [&, i](const HttpResponse& response) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            EXPECT_EQ(response.status, 200);
            bodies[i] = response.body;
            ++completions;
        });
    }
    EXPECT_EQ(client_.InFlight(), static_cast<size_t>(kCount));
    // Longer than the handlers' 60 seconds, so that their 503 answers can still arrive and be
    // reported.
    client_.WaitAll(90);
    EXPECT_EQ(completions, kCount);
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(bodies[i], std::to_string(i));
    EXPECT_EQ(client_.InFlight(), 0u);
}

TEST_F(HttpClientTest, CompletionsRunOnlyInsidePoll) {
    server_.Route("GET", "/a", TestHttpResponse{200, "a"});
    server_.Route("GET", "/b", TestHttpResponse{200, "b"});
    std::vector<std::string> seen;
    HttpRequest badMethod = Get("/a");
    badMethod.method = "PUT";
    // Even a request refused for its method must not complete inside Send, or a caller would be
    // re-entered before Send returns.
    client_.Send(badMethod, [&seen](const HttpResponse&) { seen.push_back("refused"); });
    // A completion may start the next request, as retries and chains do.
    client_.Get(server_.Url("/a"), [&](const HttpResponse& response) {
        seen.push_back(response.body);
        client_.Get(server_.Url("/b"), [&seen](const HttpResponse& next) { seen.push_back(next.body); });
    });
    EXPECT_TRUE(seen.empty());
    // One wait covers the chain: the request for /b, started by the completion of /a, is waited
    // for as well.
    client_.WaitAll(20);
    EXPECT_EQ(seen, (std::vector<std::string>{"refused", "a", "b"}));
}

TEST_F(HttpClientTest, CancelAllCompletesWhatIsInFlightWithAnError) {
    server_.NeverAnswer("/slow");
    std::optional<HttpResponse> result;
    client_.Get(server_.Url("/slow"), [&result](const HttpResponse& response) { result = response; });
    // Polls drive the client; each waits a moment on the request's arrival.
    for (int i = 0; i < 1200 && !server_.WaitForHits("/slow", 1, 0.05); ++i) client_.Poll();
    ASSERT_EQ(server_.Hits("/slow"), 1);
    client_.CancelAll();
    // CancelAll has run the completion by the time it returns; no further Poll is needed.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->status, 0);
    EXPECT_NE(result->error.find("cancelled"), std::string::npos);
    EXPECT_EQ(client_.InFlight(), 0u);
}

// The game loads the HTTP library on a worker at its first request: the
// requests sent meanwhile wait in Poll, then go out and complete.
TEST_F(HttpClientTest, RequestsSentWhileTheLibraryLoadsInTheBackgroundComplete) {
    server_.Route("GET", "/a", TestHttpResponse{200, "a"});
    server_.Route("POST", "/b", TestHttpResponse{201, "b"});
    // A static switch shared by all clients, so it is turned off again below, before the results
    // are checked.
    HttpClient::LoadLibraryInBackground(true);
    std::vector<std::string> seen;
    client_.Get(server_.Url("/a"), [&seen](const HttpResponse& r) { seen.push_back(r.body); });
    client_.PostJson(server_.Url("/b"), "{}", [&seen](const HttpResponse& r) { seen.push_back(r.body); });
    // Requests waiting for the library already count as in flight.
    EXPECT_EQ(client_.InFlight(), 2u);
    EXPECT_TRUE(seen.empty());
    // Uses Poll rather than WaitAll, as a frame loop would, and ends after 4000 rounds if the
    // answers don't come.
    for (int i = 0; i < 4000 && seen.size() < 2; ++i) {
        client_.Poll();
        server_.WaitForHits("/b", 1, 0.005);
    }
    HttpClient::LoadLibraryInBackground(false);
    // The two requests are independent and may finish in either order.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(client_.InFlight(), 0u);
}

}  // namespace
