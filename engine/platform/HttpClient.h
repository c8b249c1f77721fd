#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct HttpResponse {
    long status = 0;          // 0 when no answer came (refused, time-out)
    std::string body;
    std::string error;        // readable transport error, empty on success
    bool Ok() const { return error.empty() && status >= 200 && status < 300; }
};

struct HttpRequest {
    // Answers larger than this fail instead of filling memory: API answers are
    // small records, content files (catalogues, rankings) are bigger.
    static constexpr size_t kApiBodyLimit = size_t{1} << 20;
    static constexpr size_t kContentBodyLimit = size_t{16} << 20;

    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::string body;            // POST: UTF-8 JSON
    std::string contentType = "application/json; charset=utf-8";
    double timeoutSeconds = 15.0;
    size_t maxBodyBytes = kApiBodyLimit;

    // For error texts: the method and the address without its query, which may carry player data.
    std::string Describe() const;
};

// Non-blocking HTTP(S) on curl's multi interface. Poll() is called once per
// frame by the app; completions run inside Poll on the main thread.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    static HttpClient& Instance();
    // The HTTP library is loaded by the first request. In the background, a
    // worker loads it while the requests wait their turn in Poll; otherwise
    // the first Send loads it at once.
    static void LoadLibraryInBackground(bool background);
    // Waits for a load in progress: before the process exits, which tears
    // down what the loading worker uses.
    static void FinishLoading();

    uint64_t Send(const HttpRequest& request, Callback onDone);
    uint64_t Get(const std::string& url, Callback onDone);
    uint64_t PostJson(const std::string& url, const std::string& json, Callback onDone);
    void Poll();
    // Blocks (polling) until every request is done or the time runs out; for tests and tools.
    void WaitAll(double maxSeconds);
    size_t InFlight() const;
    // Completes every request in flight with an error (shutdown).
    void CancelAll();

    HttpClient();
    ~HttpClient();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
