#pragma once
#include <map>
#include <string>
#include <vector>

#include "sdk/core/PendingCalls.h"
#include "sdk/remoteconfig/IRemoteConfigService.h"
#include "sdk/remoteconfig/RemoteValues.h"

namespace sdk {

// Remote configuration for tests: every call waits until the test completes
// it; the test sets the live values and sends push events itself.
class FakeRemoteConfigService : public IRemoteConfigService {
public:
    struct LoggedEvent {
        std::string name;
        AnalyticsParams params;
    };

    engine::Task<DependencyStatus> CheckAndFixDependencies() override;
    engine::Task<bool> SetDefaults(std::map<std::string, std::string> defaults) override;
    engine::Task<bool> FetchAndActivate() override;
    double GetValueAsDouble(const std::string& name) const override { return values_.GetDouble(name); }
    void LogEvent(const std::string& name, const AnalyticsParams& params) override;

    // Test side. Each Complete* finishes the oldest waiting call of its kind
    // and returns false when none is waiting.
    bool CompleteDependencyCheck(DependencyStatus status) { return checks_.CompleteOldest(status); }
    bool CompleteSetDefaults(bool ok = true) { return defaultsCalls_.CompleteOldest(ok); }
    // A successful fetch activates the live values set with SetLiveValues.
    bool CompleteFetch(bool ok);
    void SetLiveValues(std::map<std::string, double> values) { live_ = std::move(values); }
    // Makes values apply at once, as if fetched in an earlier run.
    void ActivateNow(std::map<std::string, double> values) { values_.Activate(std::move(values)); }
    void SendToken(const std::string& sender, const std::string& token) const { TokenReceived(sender, token); }
    void SendMessage(const std::string& from) const { MessageReceived(from); }

    const std::map<std::string, std::string>& defaults() const { return defaults_; }
    const std::vector<LoggedEvent>& events() const { return events_; }
    int dependencyChecks = 0;
    int fetches = 0;

private:
    PendingCalls<DependencyStatus> checks_;
    PendingCalls<bool> defaultsCalls_;
    PendingCalls<bool> fetchCalls_;
    std::map<std::string, std::string> defaults_;
    std::map<std::string, double> live_;
    RemoteValues values_;
    std::vector<LoggedEvent> events_;
};

}  // namespace sdk
