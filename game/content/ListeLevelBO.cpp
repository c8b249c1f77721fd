/*
 * Builds one word list from a JSON object, reading its members in a fixed order and giving up at
 * the first one of the wrong type.
 */
#include "game/content/ListeLevelBO.h"

#include "game/content/RecordReader.h"

namespace zorvic {

std::optional<ListeLevelBO> ListeLevelBO::FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                                   std::string& error) {
    RecordReader reader(json, path, error);
    ListeLevelBO list;
    // A member that is absent or null passes and leaves its field empty.
    const bool ok = reader.Read("answers", list.answers) && reader.Read("id", list.id) &&
                    reader.Read("language", list.language) && reader.Read("title", list.title) &&
                    reader.Read("titleShort", list.titleShort);
    if (!ok) return std::nullopt;
    return list;
}

}  // namespace zorvic
