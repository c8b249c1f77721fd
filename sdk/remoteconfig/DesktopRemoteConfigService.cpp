/*
 * Serves numeric settings from memory, filled from a disk cache at construction and refreshed over
 * HTTP on request. FetchAndActivate downloads the JSON, then Activate swaps in the parsed numbers
 * and writes them to the cache for the next run. Cache and download both go through ParseValues,
 * so the same rules hold for both, and a text it rejects leaves the current values in force.
 * Analytics events take a separate path, to the log and to a file of JSON lines.
 */
#include "sdk/remoteconfig/DesktopRemoteConfigService.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Storage.h"

namespace sdk {
namespace {

std::string CachePath() { return engine::Storage::DataDir() + "/" + DesktopRemoteConfigService::kCacheFile; }

std::string TrimSlashes(std::string base) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

// Accepts JSON numbers and strings that hold a number, so 2.5 and "2.5" give the same value.
// Booleans, null, arrays and objects give none.
std::optional<double> NumberOf(const nlohmann::json& value) {
    if (value.is_number()) {
        const double number = value.get<double>();
        if (std::isfinite(number)) return number;
        return std::nullopt;
    }
    if (value.is_string()) return RemoteValues::ParseNumber(value.get<std::string>());
    return std::nullopt;
}

nlohmann::ordered_json ToJson(const AnalyticsValue& value) {
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

}  // namespace

// An empty base address leaves url_ empty, which FetchAndActivate takes as having no host.
// Otherwise trailing slashes go first, because kRemotePath brings its own.
DesktopRemoteConfigService::DesktopRemoteConfigService(std::string contentBaseUrl)
    : url_(contentBaseUrl.empty() ? "" : TrimSlashes(std::move(contentBaseUrl)) + kRemotePath) {
    LoadCache();
}

void DesktopRemoteConfigService::LoadCache() {
    const std::optional<std::string> text = engine::Storage::ReadFile(CachePath());
    // No cache, as on a first run, is normal and passes without a warning.
    if (!text) return;
    std::optional<std::map<std::string, double>> cached = ParseValues(*text);
    if (!cached) {
        engine::Log::Warning("RemoteConfig: ignoring unreadable cache " + CachePath());
        return;
    }
    values_.Activate(std::move(*cached));
}

std::optional<std::map<std::string, double>> DesktopRemoteConfigService::ParseValues(const std::string& json) {
    // Text that fails to parse becomes a null value, so the object check below turns it away as it
    // does an array or a bare number.
    const nlohmann::json document = engine::ParseJson(json).value_or(nlohmann::json());
    if (!document.is_object()) return std::nullopt;
    std::map<std::string, double> values;
    for (const auto& [name, value] : document.items()) {
        if (std::optional<double> number = NumberOf(value)) {
            values[name] = *number;
        } else {
            // One bad entry costs only itself: {"a": 1, "b": true} still yields a = 1, and b falls
            // back to its default.
            engine::Log::Warning("RemoteConfig: value of \"" + name + "\" is not a number, skipped");
        }
    }
    return values;
}

engine::Task<DependencyStatus> DesktopRemoteConfigService::CheckAndFixDependencies() {
    return engine::Task<DependencyStatus>::FromResult(DependencyStatus::Available);
}

engine::Task<bool> DesktopRemoteConfigService::SetDefaults(std::map<std::string, std::string> defaults) {
    values_.SetDefaults(std::move(defaults));
    return engine::Task<bool>::FromResult(true);
}

engine::Task<bool> DesktopRemoteConfigService::FetchAndActivate() {
    engine::TaskCompletionSource<bool> done;
    if (url_.empty()) {
        // Playing offline is expected, not a fault.
        engine::Log::Info("RemoteConfig: no content host configured, defaults stay in force");
        // The task still completes, with false, so a caller waiting on it is not left hanging.
        done.SetResult(false);
        return done.GetTask();
    }
    // The request can outlive this service. The weak token lets the callback notice that before it
    // touches any member; it then only completes the task with false.
    std::weak_ptr<char> alive = deferred_.Token();
    engine::HttpClient::Instance().Get(url_, [this, alive, done](const engine::HttpResponse& response) {
        if (alive.expired()) return done.SetResult(false);
        if (!response.Ok()) {
            // Status 0: no answer at all, the usual offline case.
            engine::Log::Write(response.status == 0 ? engine::Log::Level::Info : engine::Log::Level::Warning,
                               "RemoteConfig: fetch failed (status " + std::to_string(response.status) + ") " +
                                   response.error);
            return done.SetResult(false);
        }
        // Values are activated before the task completes, so whoever waits on it reads the new
        // ones.
        done.SetResult(Activate(response.body));
    });
    return done.GetTask();
}

// Parses before changing anything, so a broken download harms neither the current values nor the
// cache.
bool DesktopRemoteConfigService::Activate(const std::string& body) {
    std::optional<std::map<std::string, double>> live = ParseValues(body);
    if (!live) {
        engine::Log::Warning("RemoteConfig: remote file is not a JSON object, kept the current values");
        return false;
    }
    // Must be built before the map is moved from in the next statement. It holds the parsed
    // numbers, not the downloaded text, so skipped entries do not reach the cache.
    nlohmann::json cache(*live);
    values_.Activate(std::move(*live));
    engine::Storage::WriteFileAtomic(CachePath(), cache.dump(2));
    return true;
}

double DesktopRemoteConfigService::GetValueAsDouble(const std::string& name) const {
    return values_.GetDouble(name);
}

void DesktopRemoteConfigService::LogEvent(const std::string& name, const AnalyticsParams& params) {
    nlohmann::ordered_json record;
    record["time_unix_ms"] = engine::Clock::UnixMs();
    record["event"] = name;
    // Starts as an empty object, so an event without parameters records {} and not null.
    nlohmann::ordered_json fields = nlohmann::ordered_json::object();
    // A key given twice keeps its last value.
    for (const auto& [key, value] : params) fields[key] = ToJson(value);
    record["params"] = fields;
    // Invalid UTF-8 in a parameter is replaced in this line; the default handler would throw.
    engine::Log::Info("Analytics: " + name + " " + fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    analytics_.Append(record);
}

}  // namespace sdk
