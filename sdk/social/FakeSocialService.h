#pragma once
#include "sdk/social/ISocialService.h"

namespace sdk {

// Records calls; initialisation completes when the test says so.
class FakeSocialService : public ISocialService {
public:
    void Init() override { ++initCalls; }
    bool IsInitialized() const override { return initialized; }
    void ActivateApp() override { ++activations; }

    void CompleteInit() {
        initialized = true;
        Initialized();
    }

    int initCalls = 0;
    int activations = 0;
    bool initialized = false;
};

}  // namespace sdk
