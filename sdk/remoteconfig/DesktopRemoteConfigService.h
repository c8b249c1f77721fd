#pragma once
#include <map>
#include <optional>
#include <string>

#include "sdk/core/Deferred.h"
#include "sdk/core/JsonLinesFile.h"
#include "sdk/remoteconfig/IRemoteConfigService.h"
#include "sdk/remoteconfig/RemoteValues.h"

namespace sdk {

// Live values from "<content host>/zorvic/remote_config.json" (a JSON object
// of name -> number), kept between runs in the data folder; analytics events
// go to analytics.log as JSON lines. There is no push service on desktop.
class DesktopRemoteConfigService : public IRemoteConfigService {
public:
    static constexpr const char* kRemotePath = "/zorvic/remote_config.json";
    static constexpr const char* kCacheFile = "remote_config_cache.json";
    static constexpr const char* kAnalyticsFile = "analytics.log";

    // Loads the values of the last run, so they apply before any fetch.
    explicit DesktopRemoteConfigService(std::string contentBaseUrl);

    engine::Task<DependencyStatus> CheckAndFixDependencies() override;
    engine::Task<bool> SetDefaults(std::map<std::string, std::string> defaults) override;
    engine::Task<bool> FetchAndActivate() override;
    double GetValueAsDouble(const std::string& name) const override;
    void LogEvent(const std::string& name, const AnalyticsParams& params) override;

    // Name -> number from a JSON object; none when the text is not one.
    static std::optional<std::map<std::string, double>> ParseValues(const std::string& json);

private:
    void LoadCache();
    bool Activate(const std::string& body);

    std::string url_;
    RemoteValues values_;
    JsonLinesFile analytics_{kAnalyticsFile};
    Deferred deferred_;
};

}  // namespace sdk
