/*
 * Answers which languages a group of levels carries and how far it can be played in one, and
 * builds the group from a JSON object. The name lookup accepts a partial key, while the two level
 * checks need the exact key, so a group may have a name for a code it has no lists for.
 */
#include "game/content/GroupeLevelsBO.h"

#include <algorithm>

#include "game/content/RecordReader.h"

namespace zorvic {

std::optional<std::string> GroupeLevelsBO::NameForLocalyzation(std::string_view localization) const {
    return name.Find(localization);
}

bool GroupeLevelsBO::HasListForLocalization(std::string_view localization) const {
    return !levels.empty() && levels.front().lists && levels.front().lists->HasKey(localization);
}

int GroupeLevelsBO::LastIndexLevelForLocalization(std::string_view localization) const {
    // A level without lists ends the run like a level lacking the language,
    // so one broken record cannot send the player's progress back to 0.
    const LevelBO* last = nullptr;
    // Levels 4, 5, 6, 7 where 6 lacks the key give 5, even if 7 has it.
    for (const LevelBO& level : levels) {
        if (!level.lists || !level.lists->HasKey(localization)) break;
        last = &level;
    }
    return last == nullptr ? 0 : std::max(last->index, 0);
}

std::optional<GroupeLevelsBO> GroupeLevelsBO::FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                                       std::string& error) {
    RecordReader reader(json, path, error);
    GroupeLevelsBO group;
    // The chain stops at the first failure, so the error names that member.
    const bool ok = reader.Read("freeCoinCount", group.freeCoinCount) && reader.Read("id", group.id) &&
                    reader.ReadRecords("levels", group.levels) && reader.Read("name", group.name) &&
                    reader.ReadRecord("theme", group.theme);
    if (!ok) return std::nullopt;
    return group;
}

}  // namespace zorvic
