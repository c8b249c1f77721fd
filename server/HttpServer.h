#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/RateLimiter.h"

namespace zorvic::server {

class GameService;
class Publisher;

// Database workers when none are asked for: twice the cores this process may
// run on, from 4 to 32. More transactions in flight than that only queue on
// the CPUs: 32 at once on 5 cores cut PostgreSQL's posts by a third.
int DefaultDatabaseWorkers();

struct HttpOptions {
    std::string host = "127.0.0.1";  // listening address (IPv4 or IPv6)
    int port = 0;                    // 0: any free port
    int threads = 32;                // database workers
    int queue = 256;                 // requests waiting for a worker; past it the answer is 503
    int ioThreads = 2;               // threads that read and write sockets
    size_t maxBody = 4096;           // bytes of a request body
    size_t maxHeader = 8192;         // bytes of the request line and headers
    int maxConnections = 10000;      // past it the oldest idle connection is closed
    std::chrono::milliseconds headerTimeout{10000};  // from a request's first byte to its blank line
    std::chrono::milliseconds bodyTimeout{10000};    // for the body after the headers
    std::chrono::milliseconds idleTimeout{30000};    // a kept-alive connection waiting for a request
    std::chrono::milliseconds writeTimeout{10000};   // for an answer to leave
    int ratePerMinute = 120;         // per client address, game API requests only; 0: no limit
    int rateBurst = 60;
    int sweepSeconds = 5;            // how often ended tournaments are looked for
    bool log = true;                 // one line per request on standard error
    std::vector<std::string> trustedProxies;  // CIDRs whose X-Forwarded-For is believed
    std::string webRoot;             // the web build served at "/"; "" for none
};

// The game API host, the level-content host and the web build on one port.
// Sockets are served by a few event-driven I/O threads; database work runs
// on its own bounded pool, so slow clients cost a socket, never a worker.
class HttpServer {
public:
    // Throws std::invalid_argument for an unreadable trusted-proxy range.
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
    // Open client connections, for tests and the log.
    int Connections() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace zorvic::server
