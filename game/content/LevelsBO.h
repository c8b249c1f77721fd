#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/content/GroupeLevelsBO.h"
#include "game/content/LevelBO.h"
#include "game/content/ListeLevelBO.h"

namespace zorvic {

// The level catalogue: groups of levels in play order and every word list.
// Groups and lists are fixed once the catalogue is made, so the lookup
// indexes built then stay true. Returned pointers live as long as the
// catalogue. Lookups without a language code use the device language
// (LocalizationManager::GetSystemIsoLanguageWithoutCountry), or English once
// Initialization found no level for the device language.
class LevelsBO {
public:
    LevelsBO() = default;
    LevelsBO(std::vector<GroupeLevelsBO> levels, std::vector<ListeLevelBO> lists);

    // None, with a message in `error` when given, for text that is not a
    // JSON object or holds a member of the wrong type.
    static std::optional<LevelsBO> Parse(const std::string& text, std::string* error);
    static std::optional<LevelsBO> FromJson(const nlohmann::ordered_json& json, std::string* error);

    const std::vector<GroupeLevelsBO>& levels() const { return _levels; }
    const std::vector<ListeLevelBO>& lists() const { return _lists; }

    // Finds the last group and level playable in the language; run once
    // after reading.
    void Initialization();
    void Initialization(std::string_view code);
    int LastIndexForLocalization() const { return _lastIndexForLocalization; }
    // The language the levels are played in: the device language, or English
    // when the catalogue has no level for it.
    std::string PlayLanguage() const;
    bool FellBackToEnglish() const { return _fellBackToEnglish; }
    const GroupeLevelsBO& LastGroup() const { return _lastGroup; }

    const ListeLevelBO* GetListFromID(const std::string& id) const;
    const ListeLevelBO* GetListFromIndexLevel(int index) const;
    const ListeLevelBO* GetListFromIndexLevel(int index, std::string_view code) const;
    std::pair<const LevelBO*, const ListeLevelBO*> GetListAndLevelFromIndexLevel(int index) const;
    std::pair<const LevelBO*, const ListeLevelBO*> GetListAndLevelFromIndexLevel(int index,
                                                                                 std::string_view code) const;
    // A negative index counts as 0.
    const GroupeLevelsBO* GetGroupFromLevelIndex(int index) const;
    int GetGroupIndexFromLevelIndex(int index) const;
    // The last group of the leading run of groups that carry the language;
    // an empty group when the first one does not.
    const GroupeLevelsBO& GetLastGroupForLanguage(std::string_view code) const;
    // The number of leading groups that carry the language.
    int GetLastGroupIndex() const;
    int GetLastGroupIndex(std::string_view code) const;

private:
    void BuildIndexes();
    const LevelBO* FindLevel(int index) const;

    std::vector<GroupeLevelsBO> _levels;
    std::vector<ListeLevelBO> _lists;
    int _lastIndexForLocalization = -1;
    std::string _playLanguage;  // empty until Initialization
    bool _fellBackToEnglish = false;
    GroupeLevelsBO _lastGroup;
    // Level index -> position of the first group holding it.
    std::unordered_map<int, size_t> _groupOfLevel;
    // List id -> position of the first list with it.
    std::unordered_map<std::string, size_t> _listOfId;
};

}  // namespace zorvic
