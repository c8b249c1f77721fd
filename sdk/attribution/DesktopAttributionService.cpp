/*
 * Stands in for an attribution SDK by logging events and appending each accepted one to log_ as a
 * JSON record, once Init has succeeded.
 */
#include "sdk/attribution/DesktopAttributionService.h"

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"

namespace sdk {

// An empty token returns before any state changes, so an earlier successful start stays in force.
void DesktopAttributionService::Init(const std::string& appToken, AttributionEnvironment environment) {
    if (appToken.empty()) {
        engine::Log::Warning("Attribution: no app token, events will not be sent");
        return;
    }
    started_ = true;
    environment_ = environment;
    engine::Log::Info(std::string("Attribution: started in ") + AttributionEnvironmentName(environment));
}

void DesktopAttributionService::TrackEvent(const std::string& eventToken) {
    // As the real SDK, events before a successful start or without a token are dropped.
    if (!started_ || eventToken.empty()) {
        engine::Log::Warning("Attribution: event \"" + eventToken + "\" dropped (" +
                             (started_ ? "empty token" : "not started") + ")");
        return;
    }
    engine::Log::Info("Attribution: event " + eventToken);
    // The ordered type keeps keys in insertion order, so every record lists time, environment and
    // token alike.
    nlohmann::ordered_json record;
    record["time_unix_ms"] = engine::Clock::UnixMs();
    record["environment"] = AttributionEnvironmentName(environment_);
    record["event_token"] = eventToken;
    log_.Append(record);
}

}  // namespace sdk
