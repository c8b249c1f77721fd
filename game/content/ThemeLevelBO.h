#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace zorvic {

// The look of a level group.
struct ThemeLevelBO {
    std::string backgroundColor = "#fea100";

    // The parsed background colour; transparent black when it does not parse.
    engine::Color Color() const;

    static std::optional<ThemeLevelBO> FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                                std::string& error);
};

}  // namespace zorvic
