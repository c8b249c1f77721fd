/*
 * Keeps what the game passes in public fields for a test to read back: how often Init ran, its
 * latest token and environment, and the event tokens in call order, repeats included.
 */
#pragma once
#include <string>
#include <vector>

#include "sdk/attribution/IAttributionService.h"

namespace sdk {

// Records what the game sends.
class FakeAttributionService : public IAttributionService {
public:
    void Init(const std::string& token, AttributionEnvironment env) override {
        ++initCalls;
        appToken = token;
        environment = env;
    }
    void TrackEvent(const std::string& eventToken) override { events.push_back(eventToken); }

    int initCalls = 0;
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    std::vector<std::string> events;
};

}  // namespace sdk
