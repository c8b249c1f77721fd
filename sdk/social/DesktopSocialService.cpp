/*
 * Plays a social SDK with flags and log lines: Init posts a deferred step that marks it ready and
 * raises Initialized, and ActivateApp counts only after that.
 */
#include "sdk/social/DesktopSocialService.h"

#include <string>

#include "engine/core/Log.h"

namespace sdk {

void DesktopSocialService::Init() {
    if (initialized_ || starting_) return;
    starting_ = true;
    deferred_.Post([this] {
        starting_ = false;
        // Set before the event, so a handler may call ActivateApp at once.
        initialized_ = true;
        engine::Log::Info("Social: initialised");
        Initialized();
    });
}

void DesktopSocialService::ActivateApp() {
    if (!initialized_) {
        engine::Log::Warning("Social: app activation ignored before initialisation");
        return;
    }
    ++activations_;
    engine::Log::Info("Social: app activated (" + std::to_string(activations_) + " this run)");
}

}  // namespace sdk
