/*
 * Serves HTTP on a loopback port with one accepting thread and one thread per connection, and
 * records the requests for the test to inspect. Each connection carries one request: Serve reads
 * it, records it, then either holds the socket silent or sends what the matching route answers.
 * Accepting, reading and sending first wait in WaitReady, which also watches a wake pipe, so one
 * byte written by the destructor releases all these waits. Routes, silent paths and recorded
 * requests are shared with the test's threads under one mutex, and a condition variable reports
 * new requests to WaitForHits.
 */
#include "TestHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <stdexcept>

namespace zorvic::test {
namespace {

// 1,048,576 bytes. It limits a head whose end has not come yet, not the body, and is checked
// before each read, so the buffer can pass it by up to one chunk.
constexpr size_t kMaxHeaderBytes = 1 << 20;

// The lambda takes unsigned char because tolower is undefined for negative values, which plain
// char can hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Text of blanks only gives "". For " 12 " the first kept index is 1 and the last is 2, so 2 - 1 +
// 1 = 2 characters remain.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Waits until fd is ready for `events`; false once the server is stopping.
bool WaitReady(int fd, short events, int wakeFd) {
    while (true) {
        // The wake byte is never read, so the pipe stays readable and each thread that polls it
        // later sees the stop too.
        pollfd fds[2] = {{fd, events, 0}, {wakeFd, POLLIN, 0}};
        const int n = ::poll(fds, 2, -1);
        if (n < 0 && errno == EINTR) continue;
        // The stop is tested before the socket, so it wins when both are ready.
        if (n < 0 || fds[1].revents != 0) return false;
        // Hang-ups and errors also set revents. They count as ready, and the recv or send that
        // follows reports them.
        if (fds[0].revents != 0) return true;
    }
}

// Appends what the peer sent next; false on close, error or stop.
bool ReadMore(int fd, int wakeFd, std::string& buffer) {
    if (!WaitReady(fd, POLLIN, wakeFd)) return false;
    char chunk[64 * 1024];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer.append(chunk, static_cast<size_t>(n));
    return true;
}

bool SendAll(int fd, int wakeFd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        if (!WaitReady(fd, POLLOUT, wakeFd)) return false;
        // send may take only part of the data, so the loop goes on from `sent`. MSG_NOSIGNAL turns
        // a write to a closed connection into an error instead of a SIGPIPE, which would end the
        // test process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Takes the head without its closing blank line. "GET /zorvic/user?x=1 HTTP/1.1" has spaces at 3
// and 20, so the target is the 16 characters from index 4, and the path stops before the '?'.
void ParseHead(const std::string& head, TestHttpRequest& request) {
    const size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t firstSpace = requestLine.find(' ');
    const size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    request.path = request.target.substr(0, request.target.find('?'));
    size_t start = (lineEnd == std::string::npos) ? head.size() : lineEnd + 2;
    while (start < head.size()) {
        // The last header has no CRLF behind it, as the head was cut there. find then answers
        // npos, min turns it into the end of the head, and the loop stops after this line.
        const size_t end = std::min(head.find("\r\n", start), head.size());
        const std::string line = head.substr(start, end - start);
        const size_t colon = line.find(':');
        if (colon != std::string::npos) request.headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
        start = end + 2;
    }
}

bool ReadRequest(int fd, int wakeFd, TestHttpRequest& request) {
    std::string buffer;
    size_t headEnd = std::string::npos;
    // TCP may deliver the head in pieces of any size, so the whole buffer is searched again after
    // each read.
    while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
        if (buffer.size() > kMaxHeaderBytes || !ReadMore(fd, wakeFd, buffer)) return false;
    }
    ParseHead(buffer.substr(0, headEnd), request);
    const std::string lengthText = request.Header("content-length");
    size_t length = 0;
    // A missing or non-numeric length leaves `length` at 0, which means no body.
    std::from_chars(lengthText.data(), lengthText.data() + lengthText.size(), length);
    // The last read may have gone past the head; those bytes are the start of the body.
    request.body = buffer.substr(headEnd + 4);
    while (request.body.size() < length) {
        if (!ReadMore(fd, wakeFd, request.body)) return false;
    }
    // Drops bytes beyond the announced length, since a connection serves a single request.
    request.body.resize(length);
    return true;
}

// Keeps the connection open without a word until the client hangs up.
void HoldUntilClosed(int fd, int wakeFd) {
    // What arrives is thrown away each round, so a client that keeps sending does not make the
    // string grow.
    std::string discarded;
    while (ReadMore(fd, wakeFd, discarded)) discarded.clear();
}

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

std::string Serialize(const TestHttpResponse& response) {
    // Content-Length counts the bytes of the body, so it has to be computed from the same string
    // that is appended at the end.
    return "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) +
           "\r\nContent-Type: " + response.contentType + "\r\nContent-Length: " + std::to_string(response.body.size()) +
           "\r\nConnection: close\r\n\r\n" + response.body;
}

}  // namespace

std::string TestHttpRequest::Header(const std::string& name) const {
    const auto found = headers.find(Lower(name));
    return found == headers.end() ? "" : found->second;
}

TestHttpServer::TestHttpServer() {
    int wake[2] = {-1, -1};
    if (::pipe2(wake, O_CLOEXEC) != 0) throw std::runtime_error("TestHttpServer: pipe failed");
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname then writes the chosen one back into
    // `address`.
    address.sin_port = 0;
    socklen_t size = sizeof address;
    const bool listening = listenFd_ >= 0 &&
                           ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                           ::listen(listenFd_, 128) == 0 &&
                           ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &size) == 0;
    if (!listening) {
        // The destructor does not run when the constructor throws, so whatever was opened is
        // closed here. Descriptors still at -1 were not opened.
        for (int fd : {listenFd_, wakeRead_, wakeWrite_}) if (fd >= 0) ::close(fd);
        throw std::runtime_error("TestHttpServer: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // Started last, because the new thread uses the sockets and the wake pipe at once.
    acceptThread_ = std::thread(&TestHttpServer::AcceptLoop, this);
}

// The order matters. The accepting thread is joined first, so nothing else changes connections_
// during the second loop, and the descriptors close last because the threads poll them until they
// end. A handler that does not return would block here.
TestHttpServer::~TestHttpServer() {
    const char stop = 's';
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite_, &stop, 1);
    acceptThread_.join();
    for (Connection& connection : connections_) connection.thread.join();
    for (int fd : {listenFd_, wakeRead_, wakeWrite_}) ::close(fd);
}

std::string TestHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string TestHttpServer::Url(const std::string& path) const { return BaseUrl() + path; }

void TestHttpServer::Route(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    routes_[{method, path}] = std::move(handler);
}

void TestHttpServer::Route(const std::string& method, const std::string& path, TestHttpResponse fixed) {
    // The fixed answer is copied into a handler, so both kinds of route are stored and looked up
    // alike.
    Route(method, path, [fixed](const TestHttpRequest&) { return fixed; });
}

void TestHttpServer::NeverAnswer(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Serve checks this set before the routes, so a silent path stays silent even if a route is
    // registered for it.
    silentPaths_.insert(path);
}

std::vector<TestHttpRequest> TestHttpServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

// The caller must hold mutex_. Locking here would deadlock Hits and WaitForHits, which already
// hold it, as std::mutex is not recursive.
int TestHttpServer::CountLocked(const std::string& path) const {
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                          [&path](const TestHttpRequest& r) { return r.path == path; }));
}

int TestHttpServer::Hits(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return CountLocked(path);
}

bool TestHttpServer::WaitForHits(const std::string& path, int count, double maxSeconds) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The wait releases the mutex while it sleeps, so Serve can record requests, and holds it
    // again for each count. A count already reached returns at once.
    return arrived_.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                             [&] { return CountLocked(path) >= count; });
}

void TestHttpServer::ClearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Hits and WaitForHits count this list, so their numbers start again from zero.
    requests_.clear();
}

void TestHttpServer::AcceptLoop() {
    while (WaitReady(listenFd_, POLLIN, wakeRead_)) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        // A failed accept, for instance when the client has already gone, does not end the server;
        // it waits for the next one.
        if (fd < 0) continue;
        JoinFinished();
        // Made before the thread, which may finish before its entry is in the list. The thread and
        // the entry share ownership of the flag.
        auto done = std::make_shared<std::atomic<bool>>(false);
        connections_.push_back({std::thread([this, fd, done] {
                                    Serve(fd);
                                    done->store(true);
                                }),
                                done});
    }
}

// Finished connection threads are joined as new ones arrive, so long tests stay small.
void TestHttpServer::JoinFinished() {
    for (auto it = connections_.begin(); it != connections_.end();) {
        if (!it->done->load()) {
            ++it;
            continue;
        }
        // The flag is set as the thread's last step, so this join hardly waits. It must come
        // before the erase: destroying a thread that is still joinable ends the process.
        it->thread.join();
        it = connections_.erase(it);
    }
}

void TestHttpServer::Serve(int fd) {
    TestHttpRequest request;
    // A request cut short by the client or by the stop is not recorded; its socket is just closed.
    if (ReadRequest(fd, wakeRead_, request)) {
        bool silent = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Recorded before the answer is sent, so a client that has its reply can rely on Hits
            // already counting the request.
            requests_.push_back(request);
            silent = silentPaths_.count(request.path) > 0;
        }
        arrived_.notify_all();
        if (silent) {
            HoldUntilClosed(fd, wakeRead_);
        } else {
            SendAll(fd, wakeRead_, Serialize(Answer(request)));
            ::shutdown(fd, SHUT_WR);
        }
    }
    ::close(fd);
}

TestHttpResponse TestHttpServer::Answer(const TestHttpRequest& request) {
    Handler handler;
    {
        // The handler is copied under the lock and called after it is released. It may therefore
        // call Hits or Route itself without deadlock, and a slow one does not hold up other
        // connections.
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = routes_.find({request.method, request.path});
        if (found != routes_.end()) handler = found->second;
    }
    if (!handler) return {404, "not found", "text/plain; charset=utf-8"};
    // An exception leaving a thread would end the whole test process, so a handler's
    // std::exception becomes a 500 with its message as the body.
    try {
        return handler(request);
    } catch (const std::exception& error) {
        return {500, error.what(), "text/plain; charset=utf-8"};
    }
}

}  // namespace zorvic::test
