/*
 * Reads a level group's background colour as text and parses it anew on each Color() call, so a
 * malformed colour string passes the read and shows up only there.
 */
#include "game/content/ThemeLevelBO.h"

#include "engine/core/ColorUtility.h"
#include "game/content/RecordReader.h"

namespace zorvic {

engine::Color ThemeLevelBO::Color() const {
    engine::Color color;
    engine::ColorUtility::TryParseHtmlString(backgroundColor, color);
    return color;
}

std::optional<ThemeLevelBO> ThemeLevelBO::FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                                   std::string& error) {
    RecordReader reader(json, path, error);
    ThemeLevelBO theme;
    // Fails on a wrong type only; an absent or null member keeps the default colour.
    if (!reader.Read("backgroundColor", theme.backgroundColor)) return std::nullopt;
    return theme;
}

}  // namespace zorvic
