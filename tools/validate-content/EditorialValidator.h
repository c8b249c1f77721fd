#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ValidationReport.h"

namespace zorvic::validation {

// What a program can check of the editing of a catalogue, beyond what makes it playable:
// answers repeated in nearby levels, decoys that are answers of the language, a language
// shorter than another, counts falling back inside a group, letters per level out of their
// place in the ramp, and the characters of
// answers, decoys and titles (plain spaces, capitals, one apostrophe style per language, and
// glyphs a bundled font can draw). Each finding names its level, language and answer.
class EditorialValidator {
 public:
  // No answer may repeat one of the levels this close before or after it.
  static constexpr int kRepeatDistance = 10;

  // Letters per level grow group by group, as answers per level do. Inside a group of at least
  // kRampGroupLevels levels, a level's letters per answer stay within these shares of its
  // group's, so no list is much lighter or heavier than its place (a two-level group gives no
  // place to compare with).
  static constexpr double kLightShare = 0.75;
  static constexpr double kHeavyShare = 1.5;
  static constexpr size_t kRampGroupLevels = 5;

  // decoys: language -> decoy lines of its file. fonts: the folder of the bundled fonts; when it
  // holds none, glyphs are not checked (a warning says so).
  EditorialValidator(const nlohmann::ordered_json& catalogue, std::map<std::string, std::vector<std::u32string>> decoys,
                     std::filesystem::path fonts, ValidationReport& report);

  void Validate();

  // Why a text typed by a translator looks unfinished: "%%" left as is, "[[" or a bracket word
  // that is never closed; empty when it reads as finished.
  static std::string TextSlip(const std::string& text);

  // Where each list is played: list id -> "level 3 (en)" (several levels joined by ", ").
  static std::map<std::string, std::string> ListPlaces(const nlohmann::ordered_json& catalogue);

  // A text the game shows elsewhere (a translation), whose characters the glyph check covers.
  void UseText(const std::string& file, const std::string& item, const std::string& text);

 private:
  struct Level {
    int index = 0;
    int group = 0;
    int fakeTileCount = 0;
    std::map<std::string, std::string> lists;  // language -> list id
  };
  struct List {
    std::string title;
    std::vector<std::string> answers;
  };

  void Collect();
  void CheckRepeats(const std::string& language);
  void CheckDecoys(const std::string& language);
  void CheckLanguageLengths();
  void CheckGroupRamp();
  void CheckLetterRamp(const std::string& language);
  void CheckCharacters(const std::string& language);
  void CheckGlyphs();

  const List* ListOf(const Level& level, const std::string& language) const;

  const nlohmann::ordered_json& _catalogue;
  std::map<std::string, std::vector<std::u32string>> _decoys;
  std::filesystem::path _fonts;
  ValidationReport& _report;
  std::vector<Level> _levels;  // in play order
  std::map<std::string, List> _lists;
  std::map<std::string, std::vector<size_t>> _played;  // language -> its leading run of levels
  // Every character shown, with the first place it appears, for the glyph check.
  std::map<char32_t, std::pair<std::string, std::string>> _characters;
};

}  // namespace zorvic::validation
