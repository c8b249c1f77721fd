#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Task.h"
#include "engine/platform/HttpTask.h"
#include "game/content/Worker.h"

namespace zorvic {

// The outcome of one web request: the answer's body as received (or a
// readable description of the error), and the record read from it, if any.
template <class T>
struct RequestResult {
    std::string text;
    std::optional<T> record;
    // What reading left out of the record, one line each, for the log.
    std::vector<std::string> leftOut;
    // The answer's HTTP status; 0 when none came.
    long status = 0;
};

// How a record type is read from a parsed document: records provide
// static std::optional<T> FromJson(json, path, error); arrays of records
// are read item by item.
template <class T>
struct JsonRecordReading {
    static std::optional<T> Read(const nlohmann::ordered_json& document, std::string& error) {
        return T::FromJson(document, "", error);
    }
};

template <class T>
struct JsonRecordReading<std::vector<T>> {
    static std::optional<std::vector<T>> Read(const nlohmann::ordered_json& document, std::string& error) {
        if (!document.is_array()) {
            error = "document: expected an array";
            return std::nullopt;
        }
        std::vector<T> records;
        records.reserve(document.size());
        for (size_t i = 0; i < document.size(); ++i) {
            std::optional<T> record = T::FromJson(document[i], "[" + std::to_string(i) + "]", error);
            if (!record) return std::nullopt;
            records.push_back(std::move(*record));
        }
        return records;
    }
};

// Record JSON as the servers expect it: one compact object, members in
// field order. Text that is not UTF-8 is replaced rather than refused.
inline std::string CompactJson(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Every request to the two servers goes through here. Nothing is thrown
// and nothing is retried: callers test whether a record came back.
template <class T>
class UtilsBO {
public:
    // Text that is no record of T: none, with the reason in `error`. An
    // empty text is no record either, but not an error.
    static std::optional<T> Parse(const std::string& text, std::string& error) {
        if (text.empty()) return std::nullopt;
        const std::optional<nlohmann::ordered_json> document = engine::ParseJson<nlohmann::ordered_json>(text);
        if (!document) {
            error = "answer is not JSON";
            return std::nullopt;
        }
        return JsonRecordReading<T>::Read(*document, error);
    }

    // A record only from a 2xx answer; an unreadable 2xx body is an error.
    static engine::Task<RequestResult<T>> GETAndParseJSON(std::string url) {
        auto response = co_await engine::HttpGetAsync(url);
        co_return FromGetResponse(response);
    }

    // A content file of the level-content host (the tournament list, a final
    // ranking): as large as the host publishes, read on a worker, then
    // `refine` (also on the worker) may take out what cannot be used and
    // say what it took out.
    template <class Refine>
    static engine::Task<RequestResult<T>> GETContentAndParseJSON(std::string url, Refine refine) {
        auto response = co_await engine::HttpGetAsync(url, 15.0, engine::HttpRequest::kContentBodyLimit);
        if (!response.error.empty()) co_return FromGetResponse(response);
        // Named, not a temporary of the co_await: GCC 12 destroys a
        // capturing lambda in that place twice.
        auto read = [response, refine]() mutable {
            RequestResult<T> result = FromGetResponse(response);
            if (result.record) result.leftOut = refine(*result.record);
            return result;
        };
        engine::Task<RequestResult<T>> reading = Worker::Run(std::move(read));
        RequestResult<T> result = co_await reading;
        co_return result;
    }

    // The body is read whatever the status: the game API host names its
    // errors in a JSON body (a 400 with {"error":"invalid_username"}).
    static engine::Task<RequestResult<T>> POST(std::string json, std::string url) {
        auto response = co_await engine::HttpPostJsonAsync(url, json);
        co_return FromPostResponse(response);
    }

    static RequestResult<T> FromGetResponse(const engine::HttpResponse& response) {
        if (!response.error.empty()) return {Describe(response), std::nullopt, {}};
        const bool success = response.status >= 200 && response.status < 300;
        std::string error;
        std::optional<T> record = Parse(response.body, error);
        if (!success) return {response.body, std::nullopt, {}};
        if (!error.empty()) return {Describe(response, error), std::nullopt, {}};
        return {response.body, std::move(record), {}};
    }

    static RequestResult<T> FromPostResponse(const engine::HttpResponse& response) {
        if (!response.error.empty()) return {Describe(response), std::nullopt, {}};
        std::string error;
        std::optional<T> record = Parse(response.body, error);
        if (!error.empty()) return {Describe(response, error), std::nullopt, {}, response.status};
        return {response.body, std::move(record), {}, response.status};
    }

private:
    static std::string Describe(const engine::HttpResponse& response, const std::string& parseError = "") {
        if (!response.error.empty()) return "request failed: " + response.error;
        return "status " + std::to_string(response.status) + ": " + parseError;
    }
};

}  // namespace zorvic
