#pragma once
#include <string>

#include "sdk/attribution/IAttributionService.h"
#include "sdk/core/JsonLinesFile.h"

namespace sdk {

// Logs each event and appends it to attribution.log in the data folder.
class DesktopAttributionService : public IAttributionService {
public:
    static constexpr const char* kLogFile = "attribution.log";

    void Init(const std::string& appToken, AttributionEnvironment environment) override;
    void TrackEvent(const std::string& eventToken) override;

private:
    bool started_ = false;
    AttributionEnvironment environment_ = AttributionEnvironment::Sandbox;
    JsonLinesFile log_{kLogFile};
};

}  // namespace sdk
