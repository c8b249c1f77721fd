#pragma once
#include "engine/core/Action.h"

namespace sdk {

// The social SDK: started once, told of each app activation.
class ISocialService {
public:
    virtual ~ISocialService() = default;

    // Runs when a started SDK is ready.
    engine::Action<> Initialized;

    virtual void Init() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace sdk
