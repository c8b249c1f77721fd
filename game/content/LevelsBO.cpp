/*
 * Turns a catalogue document into groups and word lists, then answers which group, level and list
 * belong to a level index. Construction maps level indices and list ids to positions in the two
 * vectors, and the lookups go through those maps. Initialization runs afterwards to settle the
 * play language and the last level it reaches; calls that pass no language code use that choice,
 * or the device language while none is set.
 */
#include "game/content/LevelsBO.h"

#include <algorithm>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "game/content/RecordReader.h"
#include "game/common/LocalizationManager.h"

namespace zorvic {
namespace {

std::string DeviceLanguage() { return LocalizationManager::GetSystemIsoLanguageWithoutCountry(); }

}  // namespace

LevelsBO::LevelsBO(std::vector<GroupeLevelsBO> levels, std::vector<ListeLevelBO> lists)
    : _levels(std::move(levels)), _lists(std::move(lists)) {
    BuildIndexes();
}

std::optional<LevelsBO> LevelsBO::Parse(const std::string& text, std::string* error) {
    std::string message;
    const auto json = engine::ParseJson<nlohmann::ordered_json>(text, &message);
    if (json) return FromJson(*json, error);
    if (error != nullptr) *error = "catalogue: not valid JSON: " + message;
    return std::nullopt;
}

std::optional<LevelsBO> LevelsBO::FromJson(const nlohmann::ordered_json& json, std::string* error) {
    std::string message;
    std::vector<GroupeLevelsBO> levels;
    std::vector<ListeLevelBO> lists;
    RecordReader reader(json, "", message);
    // The lists are read only once the groups succeeded, and a failure in either yields no
    // catalogue rather than half of one.
    if (reader.ReadRecords("levels", levels) && reader.ReadRecords("lists", lists))
        return LevelsBO(std::move(levels), std::move(lists));
    if (error != nullptr) *error = message;
    return std::nullopt;
}

// Positions are stored instead of pointers, so the maps stay right when the catalogue is copied or
// moved. The first entry wins on a duplicate: a level index present in groups 0 and 2 belongs to
// group 0.
void LevelsBO::BuildIndexes() {
    for (size_t g = 0; g < _levels.size(); ++g)
        for (const LevelBO& level : _levels[g].levels) _groupOfLevel.emplace(level.index, g);
    for (size_t i = 0; i < _lists.size(); ++i) _listOfId.emplace(_lists[i].id, i);
}

void LevelsBO::Initialization() {
    std::string code = DeviceLanguage();
    // A language the catalogue does not play would leave no level to start:
    // the levels are played in English instead (the views tell the player).
    _fellBackToEnglish = code != LocalizationManager::DEFAULT_ISO_LANGUAGE && GetLastGroupIndex(code) == 0 &&
                         GetLastGroupIndex(LocalizationManager::DEFAULT_ISO_LANGUAGE) > 0;
    // When English has no leading group either, the device code stays in use and the last index
    // ends at 0.
    if (_fellBackToEnglish) {
        engine::Log::Warning("LevelsBO: no level for the device language " + code + ", playing in English");
        code = LocalizationManager::DEFAULT_ISO_LANGUAGE;
    }
    Initialization(code);
}

std::string LevelsBO::PlayLanguage() const { return _playLanguage.empty() ? DeviceLanguage() : _playLanguage; }

void LevelsBO::Initialization(std::string_view code) {
    _playLanguage = std::string(code);
    // The last group must be found first, as it alone gives the last index: with levels 0-9 in one
    // group and 10-19 in the next, a language whose lists stop after level 14 gets 14.
    _lastGroup = GetLastGroupForLanguage(code);
    _lastIndexForLocalization = _lastGroup.LastIndexLevelForLocalization(code);
    engine::Log::Info("LastIndexForLocalization : " + std::to_string(_lastIndexForLocalization));
}

const ListeLevelBO* LevelsBO::GetListFromID(const std::string& id) const {
    const auto found = _listOfId.find(id);
    return found == _listOfId.end() ? nullptr : &_lists[found->second];
}

const ListeLevelBO* LevelsBO::GetListFromIndexLevel(int index) const {
    return GetListFromIndexLevel(index, PlayLanguage());
}

const ListeLevelBO* LevelsBO::GetListFromIndexLevel(int index, std::string_view code) const {
    return GetListAndLevelFromIndexLevel(index, code).second;
}

std::pair<const LevelBO*, const ListeLevelBO*> LevelsBO::GetListAndLevelFromIndexLevel(int index) const {
    return GetListAndLevelFromIndexLevel(index, PlayLanguage());
}

std::pair<const LevelBO*, const ListeLevelBO*> LevelsBO::GetListAndLevelFromIndexLevel(int index,
                                                                                       std::string_view code) const {
    const LevelBO* level = FindLevel(index);
    if (level == nullptr) return {nullptr, nullptr};
    const std::optional<std::string> listId = level->ListForLocalyzation(code);
    // A level can come back with a null list, so callers must test both halves of the pair.
    return {level, listId ? GetListFromID(*listId) : nullptr};
}

// The group is found with the index clamped to 0, the level inside it with
// the index as given, so a negative index finds no level.
const LevelBO* LevelsBO::FindLevel(int index) const {
    const GroupeLevelsBO* group = GetGroupFromLevelIndex(index);
    if (group == nullptr) return nullptr;
    const auto found = std::find_if(group->levels.begin(), group->levels.end(),
                                    [index](const LevelBO& level) { return level.index == index; });
    return found == group->levels.end() ? nullptr : &*found;
}

const GroupeLevelsBO* LevelsBO::GetGroupFromLevelIndex(int index) const {
    const int groupIndex = GetGroupIndexFromLevelIndex(std::max(index, 0));
    return groupIndex < 0 ? nullptr : &_levels[static_cast<size_t>(groupIndex)];
}

// Unlike GetGroupFromLevelIndex, this does not clamp: a negative index is looked up as given, and
// an index no level has gives -1.
int LevelsBO::GetGroupIndexFromLevelIndex(int index) const {
    const auto found = _groupOfLevel.find(index);
    return found == _groupOfLevel.end() ? -1 : static_cast<int>(found->second);
}

const GroupeLevelsBO& LevelsBO::GetLastGroupForLanguage(std::string_view code) const {
    // Static, so the reference returned for a language without groups outlives the call.
    static const GroupeLevelsBO kEmptyGroup;
    const int count = GetLastGroupIndex(code);
    return count == 0 ? kEmptyGroup : _levels[static_cast<size_t>(count - 1)];
}

int LevelsBO::GetLastGroupIndex() const { return GetLastGroupIndex(PlayLanguage()); }

// Returns a count of leading groups, not an index: if groups 0, 1 and 3 have the language but 2
// does not, the result is 2 and the last group is at position 1.
int LevelsBO::GetLastGroupIndex(std::string_view code) const {
    int count = 0;
    while (static_cast<size_t>(count) < _levels.size() &&
           _levels[static_cast<size_t>(count)].HasListForLocalization(code))
        ++count;
    return count;
}

}  // namespace zorvic
