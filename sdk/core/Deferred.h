#pragma once
#include <functional>
#include <memory>

#include "engine/core/MainThread.h"

namespace sdk {

// Posts work to the main thread that is dropped if the owner is gone by
// then, so a service torn down between frames never sees a late callback.
class Deferred {
public:
    void Post(std::function<void()> fn) const {
        std::weak_ptr<char> alive = alive_;
        engine::MainThread::Post([alive, fn = std::move(fn)] {
            if (!alive.expired()) fn();
        });
    }
    // For callbacks handed to others (web requests): true while the owner lives.
    std::weak_ptr<char> Token() const { return alive_; }

private:
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace sdk
