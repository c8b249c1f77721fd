#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace zorvic {

// Keeps the text beside it translated, also when the device language
// changes while the game runs.
class Translator : public engine::Component {
public:
    std::string Path;
    bool IsUppercase = false;
    std::string IsoLanguageName;

    void Start() override;
    void Update() override;
    void Translate();
    void SetText(const std::string& text);

private:
    engine::Text* TextMesh = nullptr;
};

}  // namespace zorvic
