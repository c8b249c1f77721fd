/*
 * Counts or records requests and leaves each returned task waiting until the test completes it.
 */
#include "sdk/remoteconfig/FakeRemoteConfigService.h"

namespace sdk {

engine::Task<DependencyStatus> FakeRemoteConfigService::CheckAndFixDependencies() {
    ++dependencyChecks;
    return checks_.Add();
}

engine::Task<bool> FakeRemoteConfigService::SetDefaults(std::map<std::string, std::string> defaults) {
    // Kept as a copy for the test to inspect, since values_ takes over the original.
    defaults_ = defaults;
    values_.SetDefaults(std::move(defaults));
    return defaultsCalls_.Add();
}

engine::Task<bool> FakeRemoteConfigService::FetchAndActivate() {
    ++fetches;
    return fetchCalls_.Add();
}

void FakeRemoteConfigService::LogEvent(const std::string& name, const AnalyticsParams& params) {
    events_.push_back({name, params});
}

bool FakeRemoteConfigService::CompleteFetch(bool ok) {
    // With no fetch waiting, the live values must not be activated either.
    if (fetchCalls_.Count() == 0) return false;
    // Comes before completion, so code resumed by the task already sees the live values.
    if (ok) values_.Activate(live_);
    return fetchCalls_.CompleteOldest(ok);
}

}  // namespace sdk
