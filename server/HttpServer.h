#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/RateLimiter.h"

namespace httplib {
class Server;
}

namespace zorvic::server {

class GameService;
class Publisher;

struct HttpOptions {
    std::string host = "127.0.0.1";
    int port = 0;                 // 0: any free port
    int threads = 32;
    size_t maxBody = 4096;        // bytes of a request body
    int ratePerMinute = 120;      // per client address, game API requests only; 0: no limit
    int rateBurst = 60;
    int sweepSeconds = 5;         // how often ended tournaments are looked for
    bool log = true;              // one line per request on standard error
    std::string webRoot;          // the browser build served at "/"; empty: none
};

// The game API host and the level-content host on one port: the API routes,
// and the publisher's folder served as static files.
class HttpServer {
public:
    HttpServer(GameService& service, Publisher& publisher, HttpOptions options);
    ~HttpServer();

    // Binds the listening socket; answers the port, or -1 when it cannot.
    int Bind();
    // Serves until Stop(); also runs the periodic sweep.
    void Run();
    void Stop();
    // True once Run() listens.
    bool Running() const;
    // Closes ended tournaments now and republishes; safe from any thread.
    void Sweep();

private:
    void Routes();
    void ServeWebRoot();
    bool SweepIfDue();

    GameService& service_;
    Publisher& publisher_;
    HttpOptions options_;
    RateLimiter limiter_;
    std::unique_ptr<httplib::Server> http_;
    std::mutex sweepMutex_;
    std::atomic<int64_t> nextDue_;
    std::atomic<int64_t> lastCheck_{0};
    int listenSocket_ = -1;
    std::mutex stopMutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
};

}  // namespace zorvic::server
