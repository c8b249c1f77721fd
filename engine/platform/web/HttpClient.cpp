// The browser's side of the HTTP client: requests go through the page's own
// fetch machinery (emscripten's fetch API on XMLHttpRequest), with the size
// limits, time-outs and failure texts of the desktop client. Completions
// run inside Poll on the main thread, as there.
#include "engine/platform/HttpClient.h"

#include <emscripten/fetch.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <map>

#include "engine/core/Log.h"

namespace engine {
struct HttpClient::Impl {
    struct Transfer {
        HttpRequest request;
        Callback onDone;
        std::string contentTypeHeader;
        emscripten_fetch_t* fetch = nullptr;
    };
    struct Completion {
        Callback onDone;
        HttpResponse response;
    };

    // The fetch callbacks find the client here.
    static inline Impl* current = nullptr;
    static void OnSuccess(emscripten_fetch_t* fetch) {
        if (current) current->Finish(fetch, true);
    }
    static void OnError(emscripten_fetch_t* fetch) {
        if (current) current->Finish(fetch, false);
    }

    uint64_t nextId = 1;
    std::map<uint64_t, Transfer> transfers;
    std::deque<Completion> completed;

    void Finish(emscripten_fetch_t* fetch, bool transportOk);
    void Fail(Transfer& transfer, const std::string& reason) {
        HttpResponse response;
        response.error = transfer.request.Describe() + " failed: " + reason;
        completed.push_back({std::move(transfer.onDone), std::move(response)});
    }
};

void HttpClient::Impl::Finish(emscripten_fetch_t* fetch, bool transportOk) {
    const uint64_t id = reinterpret_cast<uintptr_t>(fetch->userData);
    const auto found = transfers.find(id);
    if (found == transfers.end()) {
        emscripten_fetch_close(fetch);
        return;
    }
    Transfer transfer = std::move(found->second);
    transfers.erase(found);
    HttpResponse response;
    response.status = fetch->status;
    // The browser reports HTTP errors through the error path; an answer with
    // a status is an answer, as curl sees it.
    if (!transportOk && fetch->status == 0) {
        emscripten_fetch_close(fetch);
        Fail(transfer, "no answer from the server (offline, refused or timed out)");
        return;
    }
    if (fetch->numBytes > transfer.request.maxBodyBytes) {
        response.error = transfer.request.Describe() + " failed: answer larger than " +
                         std::to_string(transfer.request.maxBodyBytes) + " bytes";
    } else if (fetch->data && fetch->numBytes > 0) {
        response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    completed.push_back({std::move(transfer.onDone), std::move(response)});
}

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) { Impl::current = impl_.get(); }

HttpClient::~HttpClient() {
    for (auto& [id, transfer] : impl_->transfers) emscripten_fetch_close(transfer.fetch);
    impl_->transfers.clear();
    if (Impl::current == impl_.get()) Impl::current = nullptr;
}

HttpClient& HttpClient::Instance() {
    static HttpClient client;
    return client;
}

// The browser's HTTP stack is always there: nothing to load.
void HttpClient::LoadLibraryInBackground(bool) {}
void HttpClient::FinishLoading() {}

uint64_t HttpClient::Send(const HttpRequest& request, Callback onDone) {
    const uint64_t id = impl_->nextId++;
    Impl::Transfer& transfer = impl_->transfers[id];
    transfer.request = request;
    transfer.onDone = std::move(onDone);
    const bool isGet = request.method == "GET";
    if (!isGet && request.method != "POST") {
        Impl::Transfer failed = std::move(transfer);
        impl_->transfers.erase(id);
        impl_->Fail(failed, "unsupported method");
        return id;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = Impl::OnSuccess;
    attr.onerror = Impl::OnError;
    attr.userData = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
    if (request.timeoutSeconds > 0) attr.timeoutMSecs = static_cast<unsigned long>(request.timeoutSeconds * 1000.0);
    const char* headers[] = {"Content-Type", nullptr, nullptr};
    if (!isGet) {
        transfer.contentTypeHeader = request.contentType;
        headers[1] = transfer.contentTypeHeader.c_str();
        attr.requestHeaders = headers;
        attr.requestData = transfer.request.body.data();
        attr.requestDataSize = transfer.request.body.size();
    }
    transfer.fetch = emscripten_fetch(&attr, request.url.c_str());
    if (!transfer.fetch) {
        Impl::Transfer failed = std::move(transfer);
        impl_->transfers.erase(id);
        impl_->Fail(failed, "the browser refused the request");
    }
    return id;
}

void HttpClient::Poll() {
    // One at a time from the queue: a callback may send, poll or cancel.
    while (!impl_->completed.empty()) {
        Impl::Completion completion = std::move(impl_->completed.front());
        impl_->completed.pop_front();
        if (completion.onDone) completion.onDone(completion.response);
    }
}

// The browser answers only between frames, so a blocking wait cannot see
// anything arrive: it delivers what has already come.
void HttpClient::WaitAll(double) { Poll(); }

size_t HttpClient::InFlight() const { return impl_->transfers.size() + impl_->completed.size(); }

void HttpClient::CancelAll() {
    std::map<uint64_t, Impl::Transfer> cancelled;
    cancelled.swap(impl_->transfers);
    for (auto& [id, transfer] : cancelled) {
        emscripten_fetch_close(transfer.fetch);
        impl_->Fail(transfer, "cancelled");
    }
    std::deque<Impl::Completion> done;
    done.swap(impl_->completed);
    for (Impl::Completion& completion : done) {
        if (completion.onDone) completion.onDone(completion.response);
    }
}

}  // namespace engine
