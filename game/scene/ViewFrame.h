#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace zorvic {

// The common frame of a full-screen view: a hidden root stretched over the
// safe area, a background, a title bar with an optional back button.
struct ViewFrame {
    engine::GameObject* root = nullptr;
    engine::GameObject* body = nullptr;  // below the title bar
    engine::Text* title = nullptr;
    engine::GameObject* backButton = nullptr;

    static ViewFrame Make(engine::GameObject* parent, const std::string& name, const std::string& titleText,
                          engine::Color background, bool withBack);
};

}  // namespace zorvic
