/*
 * Picks a level's word list id for a language and builds a level from its JSON object, keeping the
 * field defaults for members the object leaves out.
 */
#include "game/content/LevelBO.h"

#include "engine/core/Log.h"
#include "game/content/RecordReader.h"

namespace zorvic {

std::optional<std::string> LevelBO::ListForLocalyzation(std::string_view localization) const {
    if (!lists) {
        engine::Log::Warning("LevelBO > ListForLocalyzation > Lists is null");
        // An empty id marks a level without lists, while nullopt means that the lists exist but no
        // key matches.
        return std::string();
    }
    return lists->Find(localization);
}

std::optional<LevelBO> LevelBO::FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                         std::string& error) {
    RecordReader reader(json, path, error);
    LevelBO level;
    const bool ok = reader.Read("coinReward", level.coinReward) && reader.Read("fakeTileCount", level.fakeTileCount) &&
                    reader.Read("id", level.id) && reader.Read("index", level.index) &&
                    reader.Read("lists", level.lists) && reader.Read("liveCount", level.liveCount);
    if (!ok) return std::nullopt;
    return level;
}

}  // namespace zorvic
