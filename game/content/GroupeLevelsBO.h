#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/content/LanguageMap.h"
#include "game/content/LevelBO.h"
#include "game/content/ThemeLevelBO.h"

namespace zorvic {

// A themed group of levels: one card of the solo home.
struct GroupeLevelsBO {
    int freeCoinCount = 50;
    std::string id = "A4ADFC01-3006-4B03-BBC8-F1CA770DD407";
    std::vector<LevelBO> levels;
    LanguageMap name;
    // None when the document gave no theme; such a group cannot be shown.
    std::optional<ThemeLevelBO> theme;

    std::optional<std::string> NameForLocalyzation(std::string_view localization) const;
    // The first level alone decides, by exact key.
    bool HasListForLocalization(std::string_view localization) const;
    // Index of the last level of the leading run of levels that have the
    // exact key; 0 when there is no such run or its last index is negative.
    int LastIndexLevelForLocalization(std::string_view localization) const;

    static std::optional<GroupeLevelsBO> FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                                  std::string& error);
};

}  // namespace zorvic
