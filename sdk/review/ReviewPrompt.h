#pragma once
#include <functional>

#include "engine/core/GameObject.h"

namespace sdk {

// The desktop review prompt: a small card with Rate and Later.
class ReviewPrompt {
public:
    static void Build(engine::GameObject* parent, std::function<void()> onRate, std::function<void()> onLater);
};

}  // namespace sdk
