#pragma once
#include <string>

namespace sdk {

enum class AttributionEnvironment { Sandbox, Production };

inline const char* AttributionEnvironmentName(AttributionEnvironment environment) {
    return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

// Install attribution: milestones are sent as events named by token.
class IAttributionService {
public:
    virtual ~IAttributionService() = default;
    virtual void Init(const std::string& appToken, AttributionEnvironment environment) = 0;
    virtual void TrackEvent(const std::string& eventToken) = 0;
};

}  // namespace sdk
