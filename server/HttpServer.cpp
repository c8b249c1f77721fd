#include "server/HttpServer.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <limits>
#include <regex>

#include <sys/socket.h>

#include <httplib.h>

#include "server/GameService.h"
#include "server/Publisher.h"

namespace zorvic::server {
namespace {

constexpr int64_t kNone = std::numeric_limits<int64_t>::max();

thread_local std::chrono::steady_clock::time_point requestStart;

const char* ErrorName(int status) {
    switch (status) {
        case 400: return "bad_request";
        case 404: return "not_found";
        case 405: return "method_not_allowed";
        case 413: return "too_large";
        case 414: return "too_large";
        case 429: return "too_many_requests";
        default: return status >= 500 ? "server_error" : "bad_request";
    }
}

void Send(httplib::Response& res, const Answer& answer) {
    res.status = answer.status;
    res.set_content(answer.body.dump(), "application/json; charset=utf-8");
}

bool IsApiPath(const std::string& path) {
    return path == "/zorvic/user" || path.rfind("/zorvic/user/", 0) == 0 || path.rfind("/zorvic/tournament/", 0) == 0;
}

// Paths are logged with the account id masked: it addresses a player's rewards.
std::string LoggedPath(const std::string& path) {
    static const std::regex info(R"(^/zorvic/user/[^/]*/info$)");
    return std::regex_match(path, info) ? "/zorvic/user/{uuid}/info" : path;
}

}  // namespace

HttpServer::HttpServer(GameService& service, Publisher& publisher, HttpOptions options)
    : service_(service),
      publisher_(publisher),
      options_(std::move(options)),
      limiter_(options_.ratePerMinute, options_.rateBurst),
      http_(std::make_unique<httplib::Server>()),
      nextDue_(kNone) {
    Routes();
}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Routes() {
    httplib::Server& s = *http_;
    const int threads = options_.threads;
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    s.set_payload_max_length(options_.maxBody);
    s.set_read_timeout(10);
    s.set_keep_alive_timeout(5);
    s.set_keep_alive_max_count(1000);
    s.set_tcp_nodelay(true);
    // The library's default also sets SO_REUSEPORT, which lets a second
    // server (or another program) take the same port and half the requests.
    s.set_socket_options([this](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        listenSocket_ = sock;
    });
    s.set_mount_point("/zorvic", publisher_.ContentFolder());
    if (!options_.webRoot.empty()) ServeWebRoot();

    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        requestStart = std::chrono::steady_clock::now();
        SweepIfDue();
        if (IsApiPath(req.path) && !limiter_.Allow(req.remote_addr)) {
            res.set_header("Retry-After", "60");
            Send(res, Answer{429, nlohmann::ordered_json{{"error", "too_many_requests"}}});
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty())
            res.set_content(nlohmann::ordered_json{{"error", ErrorName(res.status)}}.dump(),
                            "application/json; charset=utf-8");
    });
    s.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
        std::string what = "unknown exception";
        try {
            std::rethrow_exception(ep);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        std::fprintf(stderr, "error %s %s: %s\n", req.method.c_str(), LoggedPath(req.path).c_str(), what.c_str());
        Send(res, Answer{500, nlohmann::ordered_json{{"error", "server_error"}}});
    });
    if (options_.log) {
        s.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - requestStart).count();
            std::fprintf(stderr, "%s %s %d %.2fms\n", req.method.c_str(), LoggedPath(req.path).c_str(), res.status, ms);
        });
    }

    s.Post("/zorvic/user", [this](const httplib::Request& req, httplib::Response& res) {
        Send(res, service_.CreatePlayer(req.body));
    });
    s.Post("/zorvic/tournament/score", [this](const httplib::Request& req, httplib::Response& res) {
        Send(res, service_.PostScore(req.body));
    });
    s.Post("/zorvic/tournament/reward", [this](const httplib::Request& req, httplib::Response& res) {
        Send(res, service_.ClaimReward(req.body));
    });
    s.Get(R"(/zorvic/user/([^/]*)/info)", [this](const httplib::Request& req, httplib::Response& res) {
        Send(res, service_.UserInfo(req.matches[1].str()));
    });
}

// The browser build: threads need a cross-origin isolated page; hashed
// names never change, the rest is revalidated; a precompressed sibling is
// sent when the browser takes its encoding.
void HttpServer::ServeWebRoot() {
    httplib::Server& s = *http_;
    if (!s.set_mount_point("/", options_.webRoot,
                           {{"Cross-Origin-Opener-Policy", "same-origin"},
                            {"Cross-Origin-Embedder-Policy", "require-corp"},
                            {"X-Content-Type-Options", "nosniff"}}))
        throw std::runtime_error("--web-root " + options_.webRoot + " is not a folder");
    s.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
    s.set_file_extension_and_mimetype_mapping("js", "text/javascript");
    s.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
    s.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
    const std::string root = options_.webRoot;
    s.set_file_request_handler([root](const httplib::Request& req, httplib::Response& res) {
        static const std::regex kHashed(R"(\.[0-9a-f]{8,}\.)");
        const std::string name = req.path.substr(req.path.rfind('/') + 1);
        const bool hashed = std::regex_search(name, kHashed);
        res.set_header("Cache-Control", hashed ? "public, max-age=31536000, immutable" : "no-cache");
        res.set_header("Vary", "Accept-Encoding");
        // httplib has checked the path already: it names a file under root.
        const std::string file = root + (req.path.back() == '/' ? req.path + "index.html" : req.path);
        const std::string accepted = req.get_header_value("Accept-Encoding");
        for (const auto& [token, suffix] : {std::pair{"br", ".br"}, std::pair{"gzip", ".gz"}}) {
            if (accepted.find(token) == std::string::npos) continue;
            std::ifstream in(file + suffix, std::ios::binary);
            if (!in) continue;
            std::ostringstream body;
            body << in.rdbuf();
            res.body = body.str();
            res.set_header("Content-Encoding", token);
            break;
        }
    });
}

bool HttpServer::SweepIfDue() {
    // Another instance or an admin command may have added a tournament, so the
    // next end date is read again once per clock second, by one request.
    const int64_t now = service_.clock().Now();
    int64_t checked = lastCheck_.load();
    if (now < nextDue_.load() && (now == checked || !lastCheck_.compare_exchange_strong(checked, now))) return false;
    Sweep();
    return true;
}

void HttpServer::Sweep() {
    std::lock_guard<std::mutex> lock(sweepMutex_);
    service_.CloseDue();
    const std::optional<int64_t> next = service_.NextEnd();
    nextDue_.store(next ? *next : kNone);
}

int HttpServer::Bind() {
    const int port = options_.port == 0 ? http_->bind_to_any_port(options_.host)
                                        : (http_->bind_to_port(options_.host, options_.port) ? options_.port : -1);
    // The library listens with a backlog of 5, which drops connections when
    // many players connect at once; listening again only widens the queue.
    if (port > 0 && listenSocket_ >= 0) ::listen(listenSocket_, SOMAXCONN);
    return port;
}

void HttpServer::Run() {
    Sweep();
    std::thread sweeper([this] {
        std::unique_lock<std::mutex> lock(stopMutex_);
        while (!stopped_.wait_for(lock, std::chrono::seconds(options_.sweepSeconds), [this] { return stopping_; })) {
            lock.unlock();
            try {
                Sweep();
                service_.PruneNonces();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "error sweep: %s\n", e.what());
            }
            lock.lock();
        }
    });
    http_->listen_after_bind();
    {
        std::lock_guard<std::mutex> lock(stopMutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    sweeper.join();
}

bool HttpServer::Running() const { return http_->is_running(); }

void HttpServer::Stop() {
    {
        std::lock_guard<std::mutex> lock(stopMutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    http_->stop();
}

}  // namespace zorvic::server
