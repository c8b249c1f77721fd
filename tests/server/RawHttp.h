#pragma once
// A loopback client that writes requests byte for byte and reads answers as
// they come, for what a library client would tidy away: a body left after
// the headers, a chunked body, a client that stalls.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace zorvic::server::test {

struct RawAnswer {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string Header(const std::string& name) const {
        const auto it = headers.find(name);
        return it == headers.end() ? "" : it->second;
    }
};

class RawConnection {
public:
    // Deadlines only bound a failure: a healthy server answers long before.
    static constexpr std::chrono::seconds kPatience{20};

    explicit RawConnection(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) Close();
    }
    ~RawConnection() { Close(); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Open() const { return fd_ >= 0; }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    bool Send(const std::string& bytes) {
        size_t sent = 0;
        while (fd_ >= 0 && sent < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return fd_ >= 0;
    }

    // The next answer, or none when the connection ends first.
    std::optional<RawAnswer> Read(bool head = false) {
        size_t end;
        while ((end = buffer_.find("\r\n\r\n")) == std::string::npos)
            if (!Fill()) return std::nullopt;
        RawAnswer answer;
        const std::string header = buffer_.substr(0, end);
        buffer_.erase(0, end + 4);
        size_t line = header.find("\r\n");
        answer.status = std::atoi(header.substr(9, 3).c_str());
        while (line != std::string::npos) {
            const size_t next = header.find("\r\n", line + 2);
            const std::string field = header.substr(line + 2, next == std::string::npos ? next : next - line - 2);
            const size_t colon = field.find(':');
            std::string name = field.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            size_t from = colon + 1;
            while (from < field.size() && field[from] == ' ') ++from;
            answer.headers[name] = field.substr(from);
            line = next;
        }
        const size_t length = head || answer.status == 304 ? 0 : std::stoul("0" + answer.Header("content-length"));
        while (buffer_.size() < length)
            if (!Fill()) return std::nullopt;
        answer.body = buffer_.substr(0, length);
        buffer_.erase(0, length);
        return answer;
    }

    // True once the server has closed the connection (end of stream or a
    // reset), with nothing more to read; false if it stays open until the deadline.
    bool WaitClosed(std::chrono::milliseconds patience = kPatience) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) != 1) return false;
            char scrap[4096];
            const ssize_t n = ::recv(fd_, scrap, sizeof scrap, 0);
            if (n <= 0) return true;
            buffer_.append(scrap, static_cast<size_t>(n));
        }
    }
    // Bytes read but not taken by an answer.
    const std::string& Leftover() const { return buffer_; }

private:
    bool Fill() {
        pollfd p{fd_, POLLIN, 0};
        if (fd_ < 0 || ::poll(&p, 1, static_cast<int>(std::chrono::milliseconds(kPatience).count())) != 1) return false;
        char chunk[16384];
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buffer_.append(chunk, static_cast<size_t>(n));
        return true;
    }

    int fd_ = -1;
    std::string buffer_;
};

// One request on a fresh connection.
inline std::optional<RawAnswer> Exchange(int port, const std::string& request) {
    RawConnection c(port);
    if (!c.Send(request)) return std::nullopt;
    return c.Read(request.rfind("HEAD ", 0) == 0);
}

inline std::string PostRequest(const std::string& path, const std::string& body, const std::string& extra = "") {
    return "POST " + path + " HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n" + extra +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

inline std::string GetRequest(const std::string& path, const std::string& extra = "") {
    return "GET " + path + " HTTP/1.1\r\nHost: t\r\n" + extra + "\r\n";
}

}  // namespace zorvic::server::test
