// The parts of HttpClient that are the same on every platform's client.
#include "engine/platform/HttpClient.h"

namespace engine {

std::string HttpRequest::Describe() const { return method + " " + url.substr(0, url.find('?')); }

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

}  // namespace engine
