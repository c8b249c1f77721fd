#include "server/HttpServer.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdio>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include <sched.h>
#include <unistd.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "server/GameService.h"
#include "server/Publisher.h"
#include "server/StaticFiles.h"
#include "server/TrustedProxies.h"

namespace zorvic::server {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using SteadyClock = std::chrono::steady_clock;
using Request = http::request<http::string_body>;

constexpr int64_t kNone = std::numeric_limits<int64_t>::max();

std::string_view View(beast::string_view s) { return {s.data(), s.size()}; }

const char* ErrorName(int status) {
    switch (status) {
        case 404: return "not_found";
        case 413: return "too_large";
        case 414: return "too_large";
        case 431: return "too_large";
        case 429: return "too_many_requests";
        case 503: return "server_busy";
        default: return status >= 500 ? "server_error" : "bad_request";
    }
}

bool IsApiPath(std::string_view path) {
    return path == "/zorvic/user" || path.rfind("/zorvic/user/", 0) == 0 || path.rfind("/zorvic/tournament/", 0) == 0;
}

// The account id of "/zorvic/user/{uuid}/info"; none for any other path.
std::optional<std::string_view> InfoUuid(std::string_view path) {
    constexpr std::string_view prefix = "/zorvic/user/", suffix = "/info";
    if (path.size() < prefix.size() + suffix.size() || path.rfind(prefix, 0) != 0 ||
        path.substr(path.size() - suffix.size()) != suffix)
        return std::nullopt;
    const std::string_view uuid = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    if (uuid.find('/') != std::string_view::npos) return std::nullopt;
    return uuid;
}

// Paths are logged with the account id masked: it addresses a player's rewards.
std::string LoggedPath(std::string_view path) {
    return InfoUuid(path) ? "/zorvic/user/{uuid}/info" : std::string(path);
}

// The Date header, formatted once a second per thread.
const std::string& DateNow() {
    thread_local time_t cachedAt = 0;
    thread_local std::string text;
    const time_t now = time(nullptr);
    if (now != cachedAt) {
        cachedAt = now;
        text = HttpDate(now);
    }
    return text;
}

// An address as people write it: IPv4 peers of a dual-stack socket lose their "::ffff:".
std::string AddressText(const asio::ip::address& address) {
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
    return address.to_string();
}

// What goes back to the client: API and error bodies are owned text, static
// bodies are shared with the file cache and never copied.
struct Out {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::shared_ptr<const HeaderList> sharedHeaders;  // a static file's, built once
    std::string text;
    std::shared_ptr<const std::string> shared;
    bool close = false;
};

Out Json(int status, std::string text) {
    Out out;
    out.status = status;
    out.text = std::move(text);
    out.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
    return out;
}

Out Error(int status) { return Json(status, nlohmann::ordered_json{{"error", ErrorName(status)}}.dump()); }

// One game API call, run on the database pool.
struct ApiJob {
    using Call = Answer (GameService::*)(const std::string&);
    Call call;
    std::string argument;
    std::string method, path;  // for the error log
};

class ConnectionTable;

struct Connection {
    Connection(tcp::socket socket, ConnectionTable& owner, size_t shard);
    ~Connection();
    beast::tcp_stream stream;
    ConnectionTable& table;
    const size_t shard;  // the I/O thread's part of the table
    std::string peer;
    // Its place among the idle connections; guarded by its shard's mutex.
    std::multimap<int64_t, std::weak_ptr<Connection>>::iterator idlePlace;
    bool idle = false;
};

// Open connections: how many, and the idle ones in the order they fell
// idle, so that a full server closes the longest-idle one for a newcomer.
// Each I/O thread keeps its idle connections in a shard of its own, so the
// bookkeeping of every request takes a lock nobody else wants.
class ConnectionTable {
public:
    ConnectionTable(int cap, size_t shards) : cap_(cap < 1 ? 1 : cap) {
        for (size_t i = 0; i < shards; ++i) shards_.push_back(std::make_unique<Shard>());
    }

    // False when the server is full and every connection is busy.
    bool Admit() {
        if (open_.fetch_add(1) < cap_) return true;
        if (CloseOldestIdle()) return true;
        open_.fetch_sub(1);
        return false;
    }
    // Answers whether there was an idle connection to close.
    bool CloseOldestIdle() {
        for (;;) {
            Shard* oldest = nullptr;
            int64_t since = std::numeric_limits<int64_t>::max();
            for (auto& shard : shards_) {
                std::lock_guard lock(shard->mutex);
                if (!shard->idle.empty() && shard->idle.begin()->first < since) {
                    since = shard->idle.begin()->first;
                    oldest = shard.get();
                }
            }
            if (!oldest) return false;
            std::shared_ptr<Connection> victim;
            {
                std::lock_guard lock(oldest->mutex);
                if (oldest->idle.empty() || oldest->idle.begin()->first != since) continue;  // it woke up meanwhile
                victim = oldest->idle.begin()->second.lock();
                if (victim) victim->idle = false;
                oldest->idle.erase(oldest->idle.begin());
            }
            if (!victim) continue;
            // On the connection's own thread: its pending read ends and it goes away.
            asio::post(victim->stream.get_executor(), [victim] { victim->stream.close(); });
            return true;
        }
    }
    void Release() { open_.fetch_sub(1); }
    void Idle(const std::shared_ptr<Connection>& c) {
        const int64_t now = SteadyClock::now().time_since_epoch().count();
        Shard& shard = *shards_[c->shard];
        std::lock_guard lock(shard.mutex);
        c->idlePlace = shard.idle.emplace(now, c);
        c->idle = true;
    }
    void Busy(Connection& c) {
        Shard& shard = *shards_[c.shard];
        std::lock_guard lock(shard.mutex);
        if (c.idle) shard.idle.erase(c.idlePlace);
        c.idle = false;
    }
    int Open() const { return open_.load(); }

private:
    struct Shard {
        std::mutex mutex;
        std::multimap<int64_t, std::weak_ptr<Connection>> idle;  // by when they fell idle
    };
    const int cap_;
    std::atomic<int> open_{0};
    std::vector<std::unique_ptr<Shard>> shards_;
};

Connection::Connection(tcp::socket socket, ConnectionTable& owner, size_t part)
    : stream(std::move(socket)), table(owner), shard(part) {}
Connection::~Connection() { table.Release(); }

}  // namespace

int DefaultDatabaseWorkers() {
    cpu_set_t usable;
    CPU_ZERO(&usable);
    const int cores = sched_getaffinity(0, sizeof usable, &usable) == 0
                          ? CPU_COUNT(&usable)
                          : static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(2 * cores, 4, 32);
}

struct HttpServer::Impl {
    Impl(GameService& s, Publisher& p, HttpOptions o)
        : service(s),
          publisher(p),
          options(std::move(o)),
          limiter(options.ratePerMinute, options.rateBurst),
          proxies(options.trustedProxies),
          content(publisher.ContentFolder(), StaticFiles::Kind::Content),
          table(options.maxConnections, static_cast<size_t>(std::max(1, options.ioThreads))),
          pool(static_cast<size_t>(std::max(1, options.threads))) {
        if (!options.webRoot.empty()) web = std::make_unique<StaticFiles>(options.webRoot, StaticFiles::Kind::Web);
        for (int i = 0; i < std::max(1, options.ioThreads); ++i) {
            contexts.push_back(std::make_unique<asio::io_context>(1));
            guards.emplace_back(contexts.back()->get_executor());
        }
    }
    ~Impl() {
        // Finished jobs post to the I/O contexts, so they must outlive the pool's work.
        pool.join();
    }

    asio::awaitable<void> Accept();
    asio::awaitable<void> Serve(std::shared_ptr<Connection> c);
    asio::awaitable<void> ServeRequests(const std::shared_ptr<Connection>& c);
    asio::awaitable<Out> Handle(const Request& req, const std::string& client);
    asio::awaitable<bool> Write(Connection& c, Out& out, unsigned version, bool head);
    asio::awaitable<void> Refuse(Connection& c, int status, std::string_view method, std::string_view path,
                                 SteadyClock::time_point start);
    asio::awaitable<void> LingeringClose(Connection& c);
    // Runs `job` on the database pool; none when the pool is full.
    template <class Job>
    auto OnPool(Job job);

    bool ClaimSweep();
    void Sweep();
    void Log(const std::string& client, std::string_view method, std::string_view path, int status,
             SteadyClock::time_point start) const;

    GameService& service;
    Publisher& publisher;
    HttpOptions options;
    RateLimiter limiter;
    TrustedProxies proxies;
    StaticFiles content;
    std::unique_ptr<StaticFiles> web;
    ConnectionTable table;
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> guards;
    std::unique_ptr<tcp::acceptor> acceptor;
    size_t nextContext = 0;  // only the accepting coroutine uses it
    asio::thread_pool pool;
    std::atomic<int> jobs{0};  // posted to the pool and not finished

    std::mutex sweepMutex;
    std::atomic<int64_t> nextDue{kNone};
    std::atomic<int64_t> lastCheck{0};
    std::atomic<bool> running{false};
    std::mutex stopMutex;
    std::condition_variable stopped;
    bool stopping = false;
};

void HttpServer::Impl::Log(const std::string& client, std::string_view method, std::string_view path, int status,
                           SteadyClock::time_point start) const {
    if (!options.log) return;
    const double ms = std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
    const std::string logged = LoggedPath(path.substr(0, std::min<size_t>(path.size(), 512)));
    char line[1024];
    const int n = std::snprintf(line, sizeof line, "%s %.*s %s %d %.2fms\n", client.c_str(),
                                static_cast<int>(std::min<size_t>(method.size(), 16)), method.data(), logged.c_str(),
                                status, ms);
    // One write per line, so the lines of the I/O threads never interleave.
    if (n > 0) [[maybe_unused]] const ssize_t ignored = ::write(2, line, std::min<size_t>(n, sizeof line - 1));
}

bool HttpServer::Impl::ClaimSweep() {
    // Another instance or an admin command may have added a tournament, so the
    // next end date is read again once per clock second, by one request.
    const int64_t now = service.clock().Now();
    int64_t checked = lastCheck.load();
    return !(now < nextDue.load() && (now == checked || !lastCheck.compare_exchange_strong(checked, now)));
}

void HttpServer::Impl::Sweep() {
    std::lock_guard<std::mutex> lock(sweepMutex);
    service.CloseDue();
    const std::optional<int64_t> next = service.NextEnd();
    nextDue.store(next ? *next : kNone);
}

// Not a coroutine itself: GCC 12 moves a coroutine's by-value closure
// parameters bitwise, which breaks the strings they capture.
template <class Job>
auto HttpServer::Impl::OnPool(Job job) {
    return asio::async_initiate<decltype(asio::use_awaitable), void(std::optional<Out>)>(
        [this, job = std::move(job)](auto handler) mutable {
            auto executor = asio::get_associated_executor(handler);
            // A full pool answers at once: queueing without bound only turns
            // a burst into time-outs for everyone.
            if (jobs.fetch_add(1) >= options.threads + options.queue) {
                jobs.fetch_sub(1);
                asio::post(executor, [handler = std::move(handler)]() mutable { handler(std::nullopt); });
                return;
            }
            asio::post(pool, [this, executor, job = std::move(job), handler = std::move(handler)]() mutable {
                std::optional<Out> done = job();
                jobs.fetch_sub(1);
                asio::post(executor, [done = std::move(done), handler = std::move(handler)]() mutable {
                    handler(std::move(done));
                });
            });
        },
        asio::use_awaitable);
}

asio::awaitable<void> HttpServer::Impl::Accept() {
    for (;;) {
        const size_t shard = nextContext++ % contexts.size();
        asio::io_context& context = *contexts[shard];
        beast::error_code ec;
        tcp::socket socket = co_await acceptor->async_accept(context, asio::redirect_error(asio::use_awaitable, ec));
        if (ec) {
            if (ec == asio::error::operation_aborted || !acceptor->is_open()) co_return;
            // Out of descriptors: give up the longest-idle connection and breathe.
            table.CloseOldestIdle();
            asio::steady_timer pause(co_await asio::this_coro::executor, std::chrono::milliseconds(20));
            co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, ec));
            continue;
        }
        if (!table.Admit()) {
            socket.close(ec);
            continue;
        }
        socket.set_option(tcp::no_delay(true), ec);
        // Answers are first written without waiting (see Write).
        socket.non_blocking(true, ec);
        auto c = std::make_shared<Connection>(std::move(socket), table, shard);
        c->peer = AddressText(c->stream.socket().remote_endpoint(ec).address());
        asio::co_spawn(c->stream.get_executor(), Serve(c), asio::detached);
    }
}

asio::awaitable<void> HttpServer::Impl::Serve(std::shared_ptr<Connection> c) {
    try {
        co_await ServeRequests(c);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "error connection: %s\n", e.what());
    }
    table.Busy(*c);
}

asio::awaitable<void> HttpServer::Impl::ServeRequests(const std::shared_ptr<Connection>& c) {
    beast::flat_buffer buffer;
    beast::error_code ec;
    for (;;) {
        // Between requests the connection is idle: the first byte of the
        // next one starts its header time-out and its logged duration.
        if (buffer.size() == 0) {
            table.Idle(c);
            c->stream.expires_after(options.idleTimeout);
            const size_t n =
                co_await c->stream.async_read_some(buffer.prepare(4096), asio::redirect_error(asio::use_awaitable, ec));
            table.Busy(*c);
            if (ec) co_return;
            buffer.commit(n);
        }
        const SteadyClock::time_point start = SteadyClock::now();
        http::request_parser<http::string_body> parser;
        parser.header_limit(static_cast<uint32_t>(options.maxHeader));
        parser.body_limit(options.maxBody);
        // Most requests arrive whole in one read: parse them in place, and
        // wait for more bytes only when the headers are not all there.
        const size_t parsed = parser.put(buffer.data(), ec);
        buffer.consume(parsed);
        if (ec == http::error::need_more) ec = {};
        if (!ec && !parser.is_header_done()) {
            c->stream.expires_after(options.headerTimeout);
            co_await http::async_read_header(c->stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
        }
        if (ec) {
            const int status = ec == http::error::body_limit ? 413 : ec == http::error::header_limit ? 431 : 400;
            if (ec != beast::error::timeout && ec != http::error::end_of_stream && ec != asio::error::eof &&
                ec != asio::error::operation_aborted && ec != asio::error::connection_reset)
                co_await Refuse(*c, status, View(parser.get().method_string()), View(parser.get().target()), start);
            co_return;
        }
        if (!parser.is_done()) {
            if (beast::iequals(parser.get()[http::field::expect], "100-continue")) {
                http::response<http::empty_body> goOn{http::status::continue_, parser.get().version()};
                c->stream.expires_after(options.writeTimeout);
                co_await http::async_write(c->stream, goOn, asio::redirect_error(asio::use_awaitable, ec));
                if (ec) co_return;
            }
            c->stream.expires_after(options.bodyTimeout);
            co_await http::async_read(c->stream, buffer, parser, asio::redirect_error(asio::use_awaitable, ec));
            if (ec) {
                // A chunked body learns its size only as it comes.
                if (ec == http::error::body_limit)
                    co_await Refuse(*c, 413, View(parser.get().method_string()), View(parser.get().target()),
                                    start);
                co_return;
            }
        }
        Request req = parser.release();
        std::string forwarded;
        if (!proxies.Empty()) {
            const auto [first, last] = req.equal_range("X-Forwarded-For");
            for (auto field = first; field != last; ++field) {
                if (!forwarded.empty()) forwarded += ',';
                forwarded.append(field->value().data(), field->value().size());
            }
        }
        const std::string client = forwarded.empty() ? c->peer : proxies.Client(c->peer, forwarded);
        Out out = co_await Handle(req, client);
        out.close = out.close || !req.keep_alive();
        const bool written = co_await Write(*c, out, req.version(), req.method() == http::verb::head);
        const std::string_view target = View(req.target());
        Log(client, View(req.method_string()), target.substr(0, target.find('?')), out.status, start);
        if (!written) co_return;
        if (out.close) {
            c->stream.socket().shutdown(tcp::socket::shutdown_send, ec);
            co_return;
        }
    }
}

asio::awaitable<void> HttpServer::Impl::Refuse(Connection& c, int status, std::string_view method,
                                               std::string_view target, SteadyClock::time_point start) {
    // The request was not read to its end, so nothing after it on this
    // connection can be trusted to start a request: answer and close.
    Out out = Error(status);
    out.close = true;
    const std::string m(method), t(target.substr(0, target.find('?')));
    const bool written = co_await Write(c, out, 11, false);
    Log(c.peer, m.empty() ? "-" : m, t.empty() ? "-" : t, status, start);
    if (written) co_await LingeringClose(c);
}

asio::awaitable<void> HttpServer::Impl::LingeringClose(Connection& c) {
    // Unread bytes in our socket would reset the connection and could wipe
    // the answer before the client reads it: drain a little, briefly.
    beast::error_code ec;
    c.stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    c.stream.expires_after(std::min<std::chrono::milliseconds>(options.bodyTimeout, std::chrono::seconds(2)));
    char scrap[4096];
    for (size_t total = 0; total < (1u << 20);) {
        const size_t n =
            co_await c.stream.async_read_some(asio::buffer(scrap), asio::redirect_error(asio::use_awaitable, ec));
        if (ec) break;
        total += n;
    }
    c.stream.close();
}

asio::awaitable<bool> HttpServer::Impl::Write(Connection& c, Out& out, unsigned version, bool head) {
    // The head is written by hand: a field table per answer costs more than
    // the rest of a static file's answer.
    const std::string& data = out.shared ? *out.shared : out.text;
    const bool bodyless = out.status == 304 || out.status == 204 || out.status < 200;
    const beast::string_view reason = http::obsolete_reason(static_cast<http::status>(out.status));
    std::string text;
    text.reserve(640);
    text += version == 10 ? "HTTP/1.0 " : "HTTP/1.1 ";
    text += std::to_string(out.status);
    text += ' ';
    text.append(reason.data(), reason.size());
    text += "\r\nServer: zorvic-server\r\nDate: ";
    text += DateNow();
    text += "\r\n";
    auto add = [&text](const std::pair<std::string, std::string>& field) {
        text += field.first;
        text += ": ";
        text += field.second;
        text += "\r\n";
    };
    for (const auto& field : out.headers) add(field);
    if (out.sharedHeaders)
        for (const auto& field : *out.sharedHeaders) add(field);
    if (!bodyless) {
        text += "Content-Length: ";
        text += std::to_string(data.size());
        text += "\r\n";
    }
    if (out.close)
        text += "Connection: close\r\n";
    else if (version == 10)
        text += "Connection: keep-alive\r\n";
    text += "\r\n";
    const std::array<asio::const_buffer, 2> buffers{asio::buffer(text),
                                                    head || bodyless ? asio::const_buffer() : asio::buffer(data)};
    // Most answers fit in the socket's buffer at once: write them now and
    // wait for the socket only with what is left.
    beast::buffers_suffix<std::array<asio::const_buffer, 2>> rest(buffers);
    beast::error_code ec;
    while (!ec && beast::buffer_bytes(rest) > 0) rest.consume(c.stream.socket().write_some(rest, ec));
    if (ec == asio::error::would_block || ec == asio::error::try_again) {
        ec = {};
        c.stream.expires_after(options.writeTimeout);
        co_await asio::async_write(c.stream, rest, asio::redirect_error(asio::use_awaitable, ec));
    }
    co_return !ec;
}

asio::awaitable<Out> HttpServer::Impl::Handle(const Request& req, const std::string& client) {
    const std::string_view target = View(req.target());
    const std::string_view path = target.substr(0, target.find('?'));
    const http::verb method = req.method();

    if (IsApiPath(path)) {
        if (!limiter.Allow(client)) {
            Out out = Error(429);
            out.headers.emplace_back("Retry-After", "60");
            co_return out;
        }
        ApiJob::Call call = nullptr;
        std::string argument = req.body();
        if (method == http::verb::post && path == "/zorvic/user") call = &GameService::CreatePlayer;
        if (method == http::verb::post && path == "/zorvic/tournament/score") call = &GameService::PostScore;
        if (method == http::verb::post && path == "/zorvic/tournament/reward") call = &GameService::ClaimReward;
        if (const auto uuid = InfoUuid(path); uuid && method == http::verb::get) {
            const std::optional<std::string> decoded = PercentDecode(*uuid);
            if (!decoded) co_return Error(404);
            call = &GameService::UserInfo;
            argument = *decoded;
        }
        if (!call) co_return Error(404);
        // Closures are named objects here: GCC 12 mishandles closure
        // temporaries inside a co_await expression (destroyed twice).
        auto job = std::make_shared<const ApiJob>(
            ApiJob{call, std::move(argument), std::string(View(req.method_string())), std::string(path)});
        auto work = [this, job]() -> std::optional<Out> {
            try {
                if (ClaimSweep()) Sweep();
                const Answer answer = (service.*(job->call))(job->argument);
                return Json(answer.status, answer.body.dump());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "error %s %s: %s\n", job->method.c_str(), LoggedPath(job->path).c_str(), e.what());
                return Error(500);
            }
        };
        auto pending = OnPool(std::move(work));
        std::optional<Out> out = co_await std::move(pending);
        if (!out) {
            out = Error(503);
            out->headers.emplace_back("Retry-After", "1");
        }
        co_return std::move(*out);
    }

    const bool content = path.rfind("/zorvic/", 0) == 0;
    if ((method != http::verb::get && method != http::verb::head) || (!content && !web)) co_return Error(404);
    // A request to the content host also closes the tournaments whose end
    // date has come, so the files it reads are up to date.
    if (ClaimSweep()) {
        auto work = [this]() -> std::optional<Out> {
            try {
                Sweep();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "error sweep: %s\n", e.what());
            }
            return Out{};
        };
        auto pending = OnPool(std::move(work));
        co_await std::move(pending);
    }
    const std::optional<std::string> decoded = PercentDecode(path);
    if (!decoded) co_return Error(404);
    StaticRequest sr;
    sr.path = content ? std::string_view(*decoded).substr(std::string_view("/zorvic").size()) : *decoded;
    sr.acceptEncoding = View(req[http::field::accept_encoding]);
    sr.ifNoneMatch = View(req[http::field::if_none_match]);
    sr.ifModifiedSince = View(req[http::field::if_modified_since]);
    StaticFiles& files = content ? this->content : *web;
    sr.mayRead = false;
    StaticReply reply = files.Get(sr);
    if (reply.status == 0) {
        // A new or rewritten file is read, hashed and compressed on the pool,
        // so a 15 MiB list never stalls the other clients of this thread.
        auto read = [&files, &sr, &reply]() -> std::optional<Out> {
            sr.mayRead = true;
            reply = files.Get(sr);
            return Out{};
        };
        auto pending = OnPool(std::move(read));
        if (!co_await std::move(pending)) {
            sr.mayRead = true;
            reply = files.Get(sr);
        }
    }
    if (reply.status == 404) co_return Error(404);
    Out out;
    out.status = reply.status;
    out.sharedHeaders = std::move(reply.headers);
    out.shared = std::move(reply.body);
    co_return out;
}

HttpServer::HttpServer(GameService& service, Publisher& publisher, HttpOptions options)
    : impl_(std::make_unique<Impl>(service, publisher, std::move(options))) {}

HttpServer::~HttpServer() {
    Stop();
    impl_->pool.join();
}

int HttpServer::Bind() {
    Impl& m = *impl_;
    beast::error_code ec;
    asio::ip::address address = asio::ip::make_address(m.options.host, ec);
    if (ec) {
        // A host name: its first address.
        tcp::resolver resolver(*m.contexts[0]);
        const auto found = resolver.resolve(m.options.host, "", ec);
        if (ec || found.empty()) return -1;
        address = found.begin()->endpoint().address();
    }
    const tcp::endpoint endpoint(address, static_cast<uint16_t>(m.options.port));
    m.acceptor = std::make_unique<tcp::acceptor>(*m.contexts[0]);
    m.acceptor->open(endpoint.protocol(), ec);
    if (ec) return -1;
    // No SO_REUSEPORT: a second server must not take the same port and half the requests.
    m.acceptor->set_option(tcp::acceptor::reuse_address(true), ec);
    m.acceptor->bind(endpoint, ec);
    if (ec) return -1;
    m.acceptor->listen(SOMAXCONN, ec);
    if (ec) return -1;
    return m.acceptor->local_endpoint().port();
}

void HttpServer::Run() {
    Impl& m = *impl_;
    Sweep();
    std::thread sweeper([&m] {
        std::unique_lock<std::mutex> lock(m.stopMutex);
        while (!m.stopped.wait_for(lock, std::chrono::seconds(m.options.sweepSeconds), [&m] { return m.stopping; })) {
            lock.unlock();
            try {
                m.Sweep();
                m.service.PruneNonces();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "error sweep: %s\n", e.what());
            }
            lock.lock();
        }
    });
    if (m.acceptor) asio::co_spawn(*m.contexts[0], m.Accept(), asio::detached);
    std::vector<std::thread> threads;
    for (size_t i = 1; i < m.contexts.size(); ++i) threads.emplace_back([&m, i] { m.contexts[i]->run(); });
    m.running = true;
    m.contexts[0]->run();
    for (std::thread& t : threads) t.join();
    m.running = false;
    {
        std::lock_guard<std::mutex> lock(m.stopMutex);
        m.stopping = true;
    }
    m.stopped.notify_all();
    sweeper.join();
}

bool HttpServer::Running() const { return impl_->running.load(); }

int HttpServer::Connections() const { return impl_->table.Open(); }

void HttpServer::Sweep() { impl_->Sweep(); }

void HttpServer::Stop() {
    Impl& m = *impl_;
    {
        std::lock_guard<std::mutex> lock(m.stopMutex);
        m.stopping = true;
    }
    m.stopped.notify_all();
    for (auto& context : m.contexts) context->stop();
}

}  // namespace zorvic::server
