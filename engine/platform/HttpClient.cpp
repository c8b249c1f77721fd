#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {
namespace {

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::Error("HttpClient: curl_global_init failed");
    });
}

// Error texts name the request without its query, which may carry player data.
std::string Describe(const HttpRequest& request) {
    return request.method + " " + request.url.substr(0, request.url.find('?'));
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

        ~Transfer() {
            curl_easy_cleanup(easy);
            curl_slist_free_all(headers);
        }
    };

    struct Completion {
        Callback onDone;
        HttpResponse response;
    };

    CURLM* multi = nullptr;
    uint64_t nextId = 1;
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    std::deque<Completion> completed;

    static size_t AppendBody(char* data, size_t size, size_t count, void* userData);
    std::string Configure(Transfer& transfer);
    void Finish(CURL* easy, CURLcode result);
    void Fail(Transfer& transfer, const std::string& reason);
};

// Returning less than given makes curl stop the transfer.
size_t HttpClient::Impl::AppendBody(char* data, size_t size, size_t count, void* userData) {
    auto& transfer = *static_cast<Transfer*>(userData);
    const size_t bytes = size * count;
    if (bytes > transfer.request.maxBodyBytes - std::min(transfer.body.size(), transfer.request.maxBodyBytes)) {
        transfer.tooLarge = true;
        return 0;
    }
    transfer.body.append(data, bytes);
    return bytes;
}

std::string HttpClient::Impl::Configure(Transfer& transfer) {
    const HttpRequest& request = transfer.request;
    CURL* easy = transfer.easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    // Refused at once when the server announces a larger answer.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    if (request.timeoutSeconds > 0)
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(request.timeoutSeconds * 1000.0)));
    if (request.method == "GET") return "";
    if (request.method != "POST") return "unsupported method";
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    // An empty Expect stops curl from waiting on "100 Continue" before large bodies.
    transfer.headers = curl_slist_append(transfer.headers, ("Content-Type: " + request.contentType).c_str());
    transfer.headers = curl_slist_append(transfer.headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    return "";
}

void HttpClient::Impl::Fail(Transfer& transfer, const std::string& reason) {
    HttpResponse response;
    response.error = Describe(transfer.request) + " failed: " + reason;
    completed.push_back({std::move(transfer.onDone), std::move(response)});
}

void HttpClient::Impl::Finish(CURL* easy, CURLcode result) {
    const auto found = transfers.find(easy);
    if (found == transfers.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers.erase(found);
    curl_multi_remove_handle(multi, easy);
    if (transfer->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        // The server answered: not a connection failure.
        HttpResponse response;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
        response.error = Describe(transfer->request) + " failed: answer larger than " +
                         std::to_string(transfer->request.maxBodyBytes) + " bytes";
        completed.push_back({std::move(transfer->onDone), std::move(response)});
        return;
    }
    if (result != CURLE_OK) {
        const std::string detail = transfer->errorText;
        std::string reason = curl_easy_strerror(result);
        if (!detail.empty() && detail != reason) reason += " (" + detail + ")";
        Fail(*transfer, reason);
        return;
    }
    HttpResponse response;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer->body);
    completed.push_back({std::move(transfer->onDone), std::move(response)});
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    InitCurlOnce();
    impl_->multi = curl_multi_init();
}

// Callbacks are dropped, not run: at destruction their targets may be gone.
HttpClient::~HttpClient() {
    for (auto& [easy, transfer] : impl_->transfers) curl_multi_remove_handle(impl_->multi, easy);
    impl_->transfers.clear();
    curl_multi_cleanup(impl_->multi);
}

HttpClient& HttpClient::Instance() {
    static HttpClient client;
    return client;
}

uint64_t HttpClient::Send(const HttpRequest& request, Callback onDone) {
    const uint64_t id = impl_->nextId++;
    auto transfer = std::make_unique<Impl::Transfer>();
    transfer->request = request;
    transfer->onDone = std::move(onDone);
    transfer->easy = curl_easy_init();
    // Even a request refused at once completes inside Poll, like any other.
    const std::string problem = transfer->easy ? impl_->Configure(*transfer) : "cannot create a transfer";
    if (!problem.empty()) {
        impl_->Fail(*transfer, problem);
        return id;
    }
    const CURLMcode added = curl_multi_add_handle(impl_->multi, transfer->easy);
    if (added != CURLM_OK) {
        impl_->Fail(*transfer, curl_multi_strerror(added));
        return id;
    }
    impl_->transfers.emplace(transfer->easy, std::move(transfer));
    return id;
}

uint64_t HttpClient::Get(const std::string& url, Callback onDone) {
    HttpRequest request;
    request.url = url;
    return Send(request, std::move(onDone));
}

uint64_t HttpClient::PostJson(const std::string& url, const std::string& json, Callback onDone) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = json;
    return Send(request, std::move(onDone));
}

void HttpClient::Poll() {
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
        if (message->msg == CURLMSG_DONE) impl_->Finish(message->easy_handle, message->data.result);
    }
    // One at a time from the queue: a callback may send, poll or cancel.
    while (!impl_->completed.empty()) {
        Impl::Completion completion = std::move(impl_->completed.front());
        impl_->completed.pop_front();
        if (completion.onDone) completion.onDone(completion.response);
    }
}

void HttpClient::WaitAll(double maxSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (InFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
        curl_multi_poll(impl_->multi, nullptr, 0, 20, nullptr);
        Poll();
    }
}

size_t HttpClient::InFlight() const { return impl_->transfers.size() + impl_->completed.size(); }

void HttpClient::CancelAll() {
    for (auto& [easy, transfer] : impl_->transfers) {
        curl_multi_remove_handle(impl_->multi, easy);
        impl_->Fail(*transfer, "cancelled");
    }
    impl_->transfers.clear();
    std::deque<Impl::Completion> cancelled;
    cancelled.swap(impl_->completed);
    for (Impl::Completion& completion : cancelled) {
        if (completion.onDone) completion.onDone(completion.response);
    }
}

}  // namespace engine
