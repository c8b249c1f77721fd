/*
 * Queues HTTP requests, drives them through a libcurl opened at run time and hands the results to
 * callbacks. A request moves from `waiting` to `transfers` once the library is loaded, then to
 * `completed` when it ends; failures join the same last queue. Callbacks run only from Poll and
 * CancelAll, so Send never calls back into its caller. The function table in `gCurl` is shared
 * with the loading worker and may be read only after `gCurlDone` is seen true or LoadCurl has
 * returned. The queues have no lock, so a client must be used from one thread.
 */
#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/SharedLibrary.h"

namespace engine {
namespace {

constexpr const char* kCurlLibrary = "libcurl.so.4";

// libcurl and the dozen libraries it maps cost a launch more than the rest
// of the game's start: it is loaded when the first request needs it, by a
// worker when the game asks (the frame loop then never waits for it).
//
// What the client calls, by name without the "curl_" prefix.
#define ZORVIC_CURL_FUNCTIONS(X)                                                                                   \
    X(global_init) X(easy_init) X(easy_setopt) X(easy_getinfo) X(easy_cleanup) X(easy_strerror) X(multi_init)   \
        X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle) X(multi_perform) X(multi_info_read)          \
            X(multi_poll) X(multi_strerror) X(slist_append) X(slist_free_all)

// Function pointers typed from curl's own header, so a call through the table is checked like a
// direct one. One list expands both here and in LoadCurl, so a name added to it is declared and
// looked up together. The pointers may be used only while `problem` is empty.
struct Curl {
#define ZORVIC_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
    ZORVIC_CURL_FUNCTIONS(ZORVIC_CURL_MEMBER)
#undef ZORVIC_CURL_MEMBER
    // Empty once the library is usable.
    std::string problem = "not loaded";
};

Curl gCurl;
std::once_flag gCurlOnce;
// Set last by the loader with release and read with acquire, so a thread that sees true also sees
// the filled table and the final `problem`.
std::atomic<bool> gCurlDone{false};
// Guards `gPreload`, which holds the worker's result and is valid once a background load has been
// launched.
std::mutex gPreloadMutex;
std::future<void> gPreload;
std::atomic<bool> gLoadInBackground{false};

// Runs the load once per process, and a failure is final: later calls return at once with
// `problem` still set. A caller that arrives while another thread is loading blocks until that
// load ends.
void LoadCurl() {
    std::call_once(gCurlOnce, [] {
        Curl& c = gCurl;
        SharedLibrary lib;
        if (lib.Open(kCurlLibrary, c.problem)) {
            bool complete = true;
// Find stands before `&& complete`, so each name is still looked up after an earlier one was
// missing.
#define ZORVIC_CURL_FIND(name) complete = lib.Find(c.name, "curl_" #name) && complete;
            ZORVIC_CURL_FUNCTIONS(ZORVIC_CURL_FIND)
#undef ZORVIC_CURL_FIND
            if (!complete) c.problem = std::string(kCurlLibrary) + " is too old (a function is missing)";
            else if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) c.problem = "curl_global_init failed";
            else c.problem.clear();
        }
        if (!c.problem.empty()) Log::Error("HttpClient: " + c.problem);
        gCurlDone.store(true, std::memory_order_release);
    });
}

}  // namespace

struct HttpClient::Impl {
    // One request in flight: the easy handle and everything it points into.
    struct Transfer {
        HttpRequest request;
        Callback onDone;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string body;
        bool tooLarge = false;
        char errorText[CURL_ERROR_SIZE] = {};

        // The easy handle goes first because it still points at the header list. A handle added to
        // `multi` must be removed from it before its Transfer is destroyed.
        ~Transfer() {
            if (easy) gCurl.easy_cleanup(easy);
            if (headers) gCurl.slist_free_all(headers);
        }
    };

    struct Completion {
        Callback onDone;
        HttpResponse response;
    };

    CURLM* multi = nullptr;
    uint64_t nextId = 1;
    // Sent before the library was there: started by the first Poll after.
    std::deque<std::unique_ptr<Transfer>> waiting;
    // Keyed by the easy handle, which is what curl's completion messages carry. The Transfers are
    // held by pointer, so the addresses given to curl stay valid when ownership moves between
    // containers.
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    std::deque<Completion> completed;

    static size_t AppendBody(char* data, size_t size, size_t count, void* userData);
    std::string Configure(Transfer& transfer);
    void Finish(CURL* easy, CURLcode result);
    void Fail(Transfer& transfer, const std::string& reason);
    void Start(std::unique_ptr<Transfer> transfer);
    // Starts what waits for the library once it is loaded (waiting for it if asked).
    void StartWaiting(bool wait);
};

// Returning less than given makes curl stop the transfer.
size_t HttpClient::Impl::AppendBody(char* data, size_t size, size_t count, void* userData) {
    auto& transfer = *static_cast<Transfer*>(userData);
    const size_t bytes = size * count;
    // Compares with the room left instead of adding, so the sum cannot overflow. With a limit of
    // 1048576 and 1048000 bytes held, 576 remain: a chunk of 576 is kept, one of 577 stops the
    // transfer. This also covers answers whose length was not announced.
    if (bytes > transfer.request.maxBodyBytes - std::min(transfer.body.size(), transfer.request.maxBodyBytes)) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// Returns an empty text when the handle is ready, else the reason for Start to report. Curl keeps
// pointers to the error buffer, the Transfer and the POST body, so all of them must outlive the
// handle.
std::string HttpClient::Impl::Configure(Transfer& transfer) {
    const HttpRequest& request = transfer.request;
    CURL* easy = transfer.easy;
    gCurl.easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    gCurl.easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
    gCurl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    gCurl.easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    // Refused at once when the server announces a larger answer.
    gCurl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    // Keeps curl from using signals for time-outs, which are process-wide and unsuitable in a
    // threaded program.
    gCurl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    gCurl.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    gCurl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    gCurl.easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    gCurl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    gCurl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Rounded up because curl reads 0 ms as no time limit: 0.0004 s becomes 1 ms, not 0. A zero or
    // negative setting leaves the total time unlimited.
    if (request.timeoutSeconds > 0)
        gCurl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(request.timeoutSeconds * 1000.0)));
    if (request.method == "GET") return "";
    if (request.method != "POST") return "unsupported method";
    gCurl.easy_setopt(easy, CURLOPT_POST, 1L);
    // Curl does not copy this body; it reads the Transfer's own copy of the request. The explicit
    // size below lets the body contain zero bytes.
    gCurl.easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    gCurl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    // An empty Expect stops curl from waiting on "100 Continue" before large bodies.
    transfer.headers = gCurl.slist_append(transfer.headers, ("Content-Type: " + request.contentType).c_str());
    transfer.headers = gCurl.slist_append(transfer.headers, "Expect:");
    gCurl.easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    return "";
}

// Only queues the error, with status 0, and takes the callback out of the transfer. The caller
// still has to detach the handle, if it was added, and drop the Transfer.
void HttpClient::Impl::Fail(Transfer& transfer, const std::string& reason) {
    HttpResponse response;
    response.error = transfer.request.Describe() + " failed: " + reason;
    completed.push_back({std::move(transfer.onDone), std::move(response)});
}

void HttpClient::Impl::Finish(CURL* easy, CURLcode result) {
    const auto found = transfers.find(easy);
    if (found == transfers.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers.erase(found);
    // Must come before the Transfer is destroyed on return, since curl requires a handle to leave
    // the multi handle before its cleanup.
    gCurl.multi_remove_handle(multi, easy);
    // A refusal by AppendBody reaches here as a general write error, so the flag is what tells it
    // from other failures. The status is kept and the partial body is dropped.
    if (transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        // The server answered: not a connection failure.
        HttpResponse response;
        gCurl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
        response.error = transfer->request.Describe() + " failed: answer larger than " +
                         std::to_string(transfer->request.maxBodyBytes) + " bytes";
        completed.push_back({std::move(transfer->onDone), std::move(response)});
        return;
    }
    if (result != CURLE_OK) {
        const std::string detail = transfer->errorText;
        std::string reason = gCurl.easy_strerror(result);
        // The buffer often holds more detail than the generic text; it is added only when it says
        // something different.
        if (!detail.empty() && detail != reason) reason += " (" + detail + ")";
        Fail(*transfer, reason);
        return;
    }
    HttpResponse response;
    gCurl.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer->body);
    completed.push_back({std::move(transfer->onDone), std::move(response)});
}

void HttpClient::Impl::Start(std::unique_ptr<Transfer> transfer) {
    transfer->easy = gCurl.easy_init();
    // Even a request refused at once completes inside Poll, like any other.
    const std::string problem = transfer->easy ? Configure(*transfer) : "cannot create a transfer";
    if (!problem.empty()) {
        Fail(*transfer, problem);
        return;
    }
    const CURLMcode added = gCurl.multi_add_handle(multi, transfer->easy);
    if (added != CURLM_OK) {
        Fail(*transfer, gCurl.multi_strerror(added));
        return;
    }
    // Read before the move: the arguments of emplace have no fixed order, so `transfer->easy`
    // there could be read from an emptied pointer.
    CURL* easy = transfer->easy;
    transfers.emplace(easy, std::move(transfer));
}

// Returns early without touching the library when nothing waits. Otherwise the whole queue is
// started in sending order, or failed with the load problem if the library cannot be used.
void HttpClient::Impl::StartWaiting(bool wait) {
    if (waiting.empty()) return;
    if (!gCurlDone.load(std::memory_order_acquire)) {
        if (gLoadInBackground.load() && !wait) {
            // A worker loads it: a later Poll starts these.
            std::lock_guard<std::mutex> lock(gPreloadMutex);
            if (!gPreload.valid()) gPreload = std::async(std::launch::async, LoadCurl);
            return;
        }
        // If a worker is already loading, this waits for it to finish instead of loading a second
        // time.
        LoadCurl();
    }
    const bool usable = gCurl.problem.empty();
    if (usable && !multi) multi = gCurl.multi_init();
    while (!waiting.empty()) {
        std::unique_ptr<Transfer> transfer = std::move(waiting.front());
        waiting.pop_front();
        if (!usable) Fail(*transfer, gCurl.problem);
        else if (!multi) Fail(*transfer, "cannot create the transfer queue");
        else Start(std::move(transfer));
    }
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

// Callbacks are dropped, not run: at destruction their targets may be gone.
HttpClient::~HttpClient() {
    // These have no curl handle yet, so they can be dropped even if the library never loaded.
    impl_->waiting.clear();
    if (!impl_->multi) return;
    // Handles are detached first, then cleaned up with their Transfers, and the multi handle is
    // closed last, as curl requires.
    for (auto& [easy, transfer] : impl_->transfers) gCurl.multi_remove_handle(impl_->multi, easy);
    impl_->transfers.clear();
    gCurl.multi_cleanup(impl_->multi);
}

HttpClient& HttpClient::Instance() {
    static HttpClient client;
    return client;
}

void HttpClient::LoadLibraryInBackground(bool background) { gLoadInBackground.store(background); }

void HttpClient::FinishLoading() {
    std::lock_guard<std::mutex> lock(gPreloadMutex);
    if (gPreload.valid()) gPreload.wait();
}

uint64_t HttpClient::Send(const HttpRequest& request, Callback onDone) {
    const uint64_t id = impl_->nextId++;
    auto transfer = std::make_unique<Impl::Transfer>();
    transfer->request = request;
    transfer->onDone = std::move(onDone);
    impl_->waiting.push_back(std::move(transfer));
    impl_->StartWaiting(false);
    return id;
}

void HttpClient::Poll() {
    impl_->StartWaiting(false);
    if (impl_->multi && !impl_->transfers.empty()) {
        int running = 0;
        gCurl.multi_perform(impl_->multi, &running);
        int queued = 0;
        // Finish receives the handle and result by value, because removing the handle invalidates
        // the message they came from.
        while (CURLMsg* message = gCurl.multi_info_read(impl_->multi, &queued)) {
            if (message->msg == CURLMSG_DONE) impl_->Finish(message->easy_handle, message->data.result);
        }
    }
    // One at a time from the queue: a callback may send, poll or cancel.
    while (!impl_->completed.empty()) {
        // Taken off the queue before the call, so a nested Poll or CancelAll inside the callback
        // cannot deliver it twice.
        Impl::Completion completion = std::move(impl_->completed.front());
        impl_->completed.pop_front();
        if (completion.onDone) completion.onDone(completion.response);
    }
}

void HttpClient::WaitAll(double maxSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    impl_->StartWaiting(true);
    while (InFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        // Sleeps until there is network activity or 20 ms pass, so the loop neither spins nor
        // overruns the deadline by much while idle.
        if (impl_->multi) gCurl.multi_poll(impl_->multi, nullptr, 0, 20, nullptr);
        Poll();
    }
}

// Counts finished requests whose callback has not started, so WaitAll keeps polling until those
// are delivered too.
size_t HttpClient::InFlight() const {
    return impl_->waiting.size() + impl_->transfers.size() + impl_->completed.size();
}

void HttpClient::CancelAll() {
    for (auto& transfer : impl_->waiting) impl_->Fail(*transfer, "cancelled");
    impl_->waiting.clear();
    for (auto& [easy, transfer] : impl_->transfers) {
        gCurl.multi_remove_handle(impl_->multi, easy);
        impl_->Fail(*transfer, "cancelled");
    }
    impl_->transfers.clear();
    std::deque<Impl::Completion> cancelled;
    // Swapped out before any callback runs, so requests sent by a callback are left alone. Answers
    // already waiting for delivery keep their own result and come before the cancelled ones.
    cancelled.swap(impl_->completed);
    for (Impl::Completion& completion : cancelled) {
        if (completion.onDone) completion.onDone(completion.response);
    }
}

}  // namespace engine
