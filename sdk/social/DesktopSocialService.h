#pragma once
#include "sdk/core/Deferred.h"
#include "sdk/social/ISocialService.h"

namespace sdk {

// Logs; ready one frame after Init, as the real SDK answers later.
class DesktopSocialService : public ISocialService {
public:
    void Init() override;
    bool IsInitialized() const override { return initialized_; }
    void ActivateApp() override;

private:
    bool initialized_ = false;
    bool starting_ = false;
    int activations_ = 0;
    Deferred deferred_;
};

}  // namespace sdk
