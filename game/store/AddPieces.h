#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class InputField;
}

namespace zorvic {

// Debug field: adds the typed whole number of coins (negative spends).
class AddPieces : public engine::Component {
public:
    void Awake() override;
    // The whole decimal number the text holds; none for anything else.
    static std::optional<int> ParseCount(const std::string& text);
    void Apply(const std::string& text);

private:
    engine::InputField* _field = nullptr;
};

}  // namespace zorvic
