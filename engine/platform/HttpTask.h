/*
 * Wraps an HttpClient request in a Task: the callback given to Send holds a copy of the Task and
 * sets the response on it when the request completes, so a failed or cancelled request also yields
 * a result, with its error text filled in.
 */
#pragma once
#include <string>

#include "engine/core/Task.h"
#include "engine/platform/HttpClient.h"

namespace engine {

// Web requests as Tasks, for routines and Task coroutines to co_await.
inline Task<HttpResponse> HttpGetAsync(const std::string& url, double timeoutSeconds = 15.0,
                                       size_t maxBodyBytes = HttpRequest::kApiBodyLimit) {
    Task<HttpResponse> task;
    HttpRequest req;
    req.url = url;
    req.timeoutSeconds = timeoutSeconds;
    req.maxBodyBytes = maxBodyBytes;
    HttpClient::Instance().Send(req, [task](const HttpResponse& r) { task.SetResult(r); });
    return task;
}

// Unlike the GET form it takes no size limit, so the answer is held to kApiBodyLimit.
inline Task<HttpResponse> HttpPostJsonAsync(const std::string& url, const std::string& json,
                                            double timeoutSeconds = 15.0) {
    Task<HttpResponse> task;
    HttpRequest req;
    req.method = "POST";
    req.url = url;
    req.body = json;
    req.timeoutSeconds = timeoutSeconds;
    HttpClient::Instance().Send(req, [task](const HttpResponse& r) { task.SetResult(r); });
    return task;
}

}  // namespace engine
