#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zorvic {

// One word list: the answers of a level in one language.
struct ListeLevelBO {
    std::vector<std::string> answers;
    std::string id;
    std::string language;
    std::string title;
    std::string titleShort;

    static std::optional<ListeLevelBO> FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                                std::string& error);
};

}  // namespace zorvic
