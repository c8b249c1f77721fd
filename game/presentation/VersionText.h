#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace zorvic {

// A label with the app's version.
class VersionText : public engine::Component {
public:
    engine::Text* _text = nullptr;
    static constexpr const char* _format = "Version : {0}";

    static std::string AppVersion();
    static std::string Label();
    void Awake() override;
};

}  // namespace zorvic
