#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zorvic::test {

// A request as the server received it.
struct TestHttpRequest {
    std::string method;                         // "GET", "POST"...
    std::string target;                         // as sent: "/zorvic/user?x=1"
    std::string path;                           // target without the query: "/zorvic/user"
    std::map<std::string, std::string> headers; // names in lower case
    std::string body;

    // Header value by name in any case; empty when absent.
    std::string Header(const std::string& name) const;
};

struct TestHttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
};

// A tiny HTTP/1.1 server on 127.0.0.1 for tests that need a real peer.
//
//   TestHttpServer server;                        // listening once constructed
//   server.Route("GET", "/zorvic/tournaments.json", {200, "[]"});
//   server.Route("POST", "/zorvic/user", [](const TestHttpRequest& r) {
//       return TestHttpResponse{400, R"({"error":"invalid_username"})"};
//   });
//   server.NeverAnswer("/slow");                  // reads the request, never replies
//   client.Get(server.Url("/zorvic/tournaments.json"), ...);
//   EXPECT_EQ(server.Hits("/zorvic/user"), 1);
//   EXPECT_EQ(server.Requests().back().body, ...);
//
// Routes match the method and the exact path (query ignored); anything else
// answers 404 "not found". Handlers run on the server's connection threads,
// so what they touch must be safe to share (or only read). Requests carry
// Content-Length bodies; every answer closes its connection. The destructor
// stops listening, releases held connections and joins every thread.
class TestHttpServer {
public:
    using Handler = std::function<TestHttpResponse(const TestHttpRequest&)>;

    TestHttpServer();
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string BaseUrl() const;
    // BaseUrl() + path
    std::string Url(const std::string& path) const;

    // Registers or replaces the answer for (method, path).
    void Route(const std::string& method, const std::string& path, Handler handler);
    void Route(const std::string& method, const std::string& path, TestHttpResponse fixed);
    // Requests to this path (any method) are read and recorded, then left
    // unanswered until the client gives up or the server stops.
    void NeverAnswer(const std::string& path);

    // Every request received so far, in arrival order.
    std::vector<TestHttpRequest> Requests() const;
    // Number of requests received for a path, any method.
    int Hits(const std::string& path) const;
    // Blocks until the path has had this many requests; false when the
    // deadline, which only bounds a failure, passed first.
    bool WaitForHits(const std::string& path, int count, double maxSeconds = 60) const;
    void ClearRequests();

private:
    struct Connection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void AcceptLoop();
    void Serve(int fd);
    TestHttpResponse Answer(const TestHttpRequest& request);
    void JoinFinished();
    int CountLocked(const std::string& path) const;

    int listenFd_ = -1;
    int wakeRead_ = -1;   // becomes readable when the server stops
    int wakeWrite_ = -1;
    int port_ = 0;
    std::thread acceptThread_;
    std::list<Connection> connections_;  // touched by the accept thread only, then the destructor

    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::map<std::pair<std::string, std::string>, Handler> routes_;
    std::set<std::string> silentPaths_;
    std::vector<TestHttpRequest> requests_;
};

}  // namespace zorvic::test
