#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/content/LanguageMap.h"

namespace zorvic {

// One level of the solo sequence; `lists` names its word list per language.
struct LevelBO {
    int coinReward = 50;
    int fakeTileCount = 0;
    std::string id = "4B415FB8-E08F-48EC-BFB1-CD5AC6818314";
    // Global, 0-based position in the solo sequence.
    int index = 0;
    // None when the document gave no "lists" member.
    std::optional<LanguageMap> lists;
    int liveCount = 2;

    // Id of the level's list for `localization` (exact key, else partial
    // match); the empty text when the level has no lists at all.
    std::optional<std::string> ListForLocalyzation(std::string_view localization) const;

    static std::optional<LevelBO> FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                           std::string& error);
};

}  // namespace zorvic
