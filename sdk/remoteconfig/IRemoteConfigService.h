#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Task.h"
#include "sdk/remoteconfig/DependencyStatus.h"

namespace sdk {

using AnalyticsValue = std::variant<std::string, double, int64_t>;
// Named event parameters, kept in the order given.
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

// Remote configuration, with the analytics event log and push messaging
// that come with the same service.
class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;

    // Push messaging: a new registration token (sender, token), a message (from).
    engine::Action<std::string, std::string> TokenReceived;
    engine::Action<std::string> MessageReceived;

    virtual engine::Task<DependencyStatus> CheckAndFixDependencies() = 0;
    // Name -> default text, used for every name the live values lack.
    virtual engine::Task<bool> SetDefaults(std::map<std::string, std::string> defaults) = 0;
    // True when live values were fetched and now apply.
    virtual engine::Task<bool> FetchAndActivate() = 0;
    // The live value, else the default read as a number; 0 for an unknown
    // name or a default that is not a number.
    virtual double GetValueAsDouble(const std::string& name) const = 0;

    virtual void LogEvent(const std::string& name, const AnalyticsParams& params) = 0;
};

}  // namespace sdk
