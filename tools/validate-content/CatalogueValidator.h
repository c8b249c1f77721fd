#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ValidationReport.h"

namespace zorvic::validation {

// Checks levels.json: its shape, the play order of the level indices, that every language
// plays an unbroken run of levels, and that every answer can be cut, laid out and rebuilt.
class CatalogueValidator {
 public:
  // The answer row is about 1000 layout units wide and a tile takes about 45 units per
  // character, edge to edge: 22 characters fill it. More than 6 tiles, or a single piece over
  // 12 characters (540 units), no longer leave the row and the grid readable on a phone.
  static constexpr int kMaxAnswerCharacters = 22;
  static constexpr int kMaxAnswerPieces = 6;
  static constexpr int kMaxPieceCharacters = 12;
  // Pieces plus decoys of one level: beyond this the grid shrinks its tiles below reading size.
  static constexpr int kMaxTilesPerLevel = 40;
  // Weighted brightness above which the game writes dark text on a colour.
  static constexpr double kMaxBrightnessForWhiteText = 180.0;

  CatalogueValidator(const nlohmann::json& document, ValidationReport& report);

  void Validate();

  // Every language a level names a list for.
  const std::set<std::string>& Languages() const { return _languages; }
  // Languages that have at least one level with decoys, so they need a decoy file.
  const std::set<std::string>& LanguagesWithDecoys() const { return _languagesWithDecoys; }

 private:
  struct LevelEntry {
    std::string name;   // "level 12", or where it sits when it has no index
    std::string where;  // "group 1, level 2"
    int index = 0;
    int fakeTileCount = 0;
    bool hasLists = false;
    std::map<std::string, std::string> lists;  // language -> list id
  };

  void CollectLists(const nlohmann::json& lists);
  int CheckAnswers(const std::string& listName, const nlohmann::json& answers);
  void CollectGroups(const nlohmann::json& groups);
  void CollectLevel(const nlohmann::json& level, const std::string& where);
  void CollectLevelLists(const nlohmann::json& lists, LevelEntry& entry);
  void CheckGroup(const nlohmann::json& group, const std::string& name, size_t firstLevel);
  void CheckTheme(const nlohmann::json& group, const std::string& name);
  void CheckIndices();
  void CheckLanguageRuns();
  void CheckLevelTiles();
  void ReportUnusedLists();

  int IntMember(const nlohmann::json& object, const char* member, int fallback, const std::string& item);

  ValidationReport& _report;
  const nlohmann::json& _document;
  std::map<std::string, int> _listPieces;  // list id -> worst-case pieces of its answers
  std::set<std::string> _usedLists;
  std::vector<LevelEntry> _levels;         // in play order
  std::set<std::string> _languages;
  std::set<std::string> _languagesWithDecoys;
};

}  // namespace zorvic::validation
