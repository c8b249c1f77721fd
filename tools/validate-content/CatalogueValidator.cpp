/*
 * Walks the parsed levels.json once and sends what it finds to the shared ValidationReport,
 * carrying on after a fault so that one run yields many findings. Lists are read first and reduced
 * to an id and a worst-case piece count. Groups follow, flattening their levels into one vector in
 * play order. The cross-checks on indices, languages, tile totals and unused lists then work from
 * those collected members and not from the JSON, so they must run after both collecting passes.
 */
#include "CatalogueValidator.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "AnswerShape.h"
#include "Utf8.h"

namespace zorvic::validation {

using Json = nlohmann::json;

namespace {

// Members are matched without regard to letter case, as the game's reader does.
const Json* Member(const Json& object, std::string_view name) {
  // A null result for a non-object lets callers look inside array elements without testing their
  // type first: a list entry that is a plain number simply has no "id".
  if (!object.is_object()) return nullptr;
  // The first match wins. nlohmann::json keeps its keys sorted by byte, so with both "ID" and "id"
  // present the upper-case one is returned.
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    // The length test must come first, since std::equal takes its length from the key alone and
    // would otherwise read past the end of a shorter name.
    const bool same = key.size() == name.size() &&
                      std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                      });
    if (same) return &it.value();
  }
  return nullptr;
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// A strict prefix test: two equal texts give false, so CheckAnswers can tell a duplicate from an
// answer that begins another one.
bool StartsWith(const std::u32string& text, const std::u32string& prefix) {
  return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Brightness of a #RGB, #RGBA, #RRGGBB or #RRGGBBAA colour, weighted as the game's text-colour
// test weighs it (0 to 255); none when the text is not such a colour.
std::optional<double> Brightness(const std::string& colour) {
  // For an empty text this subtraction wraps round to a huge value, which does no harm because the
  // next line tests for emptiness before it looks at the digit count.
  const size_t digits = colour.size() - 1;
  if (colour.empty() || colour[0] != '#' || (digits != 3 && digits != 4 && digits != 6 && digits != 8)) return std::nullopt;
  // Checking each digit here keeps std::stoi below from throwing, or from accepting a sign or a
  // space as part of a number.
  if (!std::all_of(colour.begin() + 1, colour.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
    return std::nullopt;
  }
  const bool shortForm = digits <= 4;
  auto component = [&](int k) {
    // The short form doubles its digit, so in "#fa0" component 0 is "ff". In the long form
    // component 1 starts at position 3. Alpha digits are accepted but not read.
    const std::string hex = shortForm ? std::string(2, colour[1 + k]) : colour.substr(1 + 2 * k, 2);
    return std::stoi(hex, nullptr, 16) / 255.0;
  };
  // The weights add up to 255, so white gives 255 and black 0. For "#fea100" the sum is about 75.9
  // + 94.5 + 0 = 170.5, which is under the limit of 180 for white text.
  return 76.245 * component(0) + 149.685 * component(1) + 29.07 * component(2);
}

// Tests the three row limits independently and joins the failures, giving for instance "24
// characters (at most 22), 7 tiles in the worst cut (at most 6)". An empty result means the answer
// fits.
std::string RowFitProblems(const AnswerShape& shape) {
  std::string problems;
  auto add = [&](const std::string& problem) { problems += (problems.empty() ? "" : ", ") + problem; };
  if (static_cast<int>(shape.Joined().size()) > CatalogueValidator::kMaxAnswerCharacters) {
    add(std::to_string(shape.Joined().size()) + " characters (at most " +
        std::to_string(CatalogueValidator::kMaxAnswerCharacters) + ")");
  }
  if (shape.WorstCasePieces() > CatalogueValidator::kMaxAnswerPieces) {
    add(std::to_string(shape.WorstCasePieces()) + " tiles in the worst cut (at most " +
        std::to_string(CatalogueValidator::kMaxAnswerPieces) + ")");
  }
  if (shape.LongestPiece() > CatalogueValidator::kMaxPieceCharacters) {
    add("a piece of " + std::to_string(shape.LongestPiece()) + " characters (at most " +
        std::to_string(CatalogueValidator::kMaxPieceCharacters) + ")");
  }
  return problems;
}

}  // namespace

// Both arguments are kept as references, so the document and the report must outlive this object.
CatalogueValidator::CatalogueValidator(const Json& document, ValidationReport& report)
    : _report(report), _document(document) {}

// Meant to run once per object: the collected members are not cleared, so a second call would see
// each list id and level index as a duplicate. Only a document that is not an object stops the
// run; a missing array is reported and the remaining checks go on with what was collected.
void CatalogueValidator::Validate() {
  if (!_document.is_object()) {
    _report.AddError("levels.json", "the catalogue is not a JSON object");
    return;
  }
  const Json* lists = Member(_document, "lists");
  if (lists != nullptr && lists->is_array()) {
    CollectLists(*lists);
  } else {
    _report.AddError("levels.json", "the catalogue has no \"lists\" array");
  }
  const Json* groups = Member(_document, "levels");
  if (groups != nullptr && groups->is_array()) {
    CollectGroups(*groups);
  } else {
    _report.AddError("levels.json", "the catalogue has no \"levels\" array of groups");
  }
  // CheckLevelTiles must come before ReportUnusedLists, because it fills the set of used list ids
  // that the latter reads. With the order swapped, each list would be called unused.
  CheckIndices();
  CheckLanguageRuns();
  CheckLevelTiles();
  ReportUnusedLists();
  _report.Summary().levels = static_cast<int>(_levels.size());
}

void CatalogueValidator::CollectLists(const Json& lists) {
  for (size_t i = 0; i < lists.size(); ++i) {
    const Json* id = Member(lists[i], "id");
    // Without a text id no level can refer to the list, so the entry is skipped and not counted in
    // the summary.
    if (id == nullptr || !id->is_string()) {
      _report.AddError("levels.json", "lists[" + std::to_string(i) + "] has no \"id\"");
      continue;
    }
    const std::string name = "list " + id->get<std::string>();
    // A repeated id is dropped before its answers are looked at, so the piece count of the first
    // list stays in force for the levels that name it.
    if (_listPieces.contains(id->get<std::string>())) {
      _report.AddError("levels.json", name + ": duplicate list id (the game only finds the first)");
      continue;
    }
    for (const char* text : {"title", "titleShort"}) {
      const Json* member = Member(lists[i], text);
      if (member == nullptr || !member->is_string()) _report.AddError("levels.json", name + " has no \"" + text + "\"");
    }
    const Json* answers = Member(lists[i], "answers");
    // A list without an answers array is still registered, with 0 pieces. Levels that name it then
    // resolve, and the one fault is not reported again as an unknown id.
    int pieces = 0;
    if (answers != nullptr && answers->is_array()) {
      pieces = CheckAnswers(name, *answers);
    } else {
      _report.AddError("levels.json", name + " has no \"answers\"");
    }
    _listPieces[id->get<std::string>()] = pieces;
    _report.Summary().lists += 1;
  }
}

// Returns the sum of the worst-case pieces over the answers that decode and hold characters. An
// answer that breaks a row limit is reported but still counted, so the tile total of its level
// stays complete.
int CatalogueValidator::CheckAnswers(const std::string& listName, const Json& answers) {
  if (answers.empty()) _report.AddError("levels.json", listName + " has no answers");
  // Earlier accepted answers with their shapes. Each new answer is compared with these only, so a
  // pair is examined once.
  std::vector<std::pair<std::string, AnswerShape>> checked;
  int pieces = 0;
  for (const Json& answer : answers) {
    const std::optional<std::u32string> text = answer.is_string() ? DecodeUtf8(answer.get<std::string>()) : std::nullopt;
    if (!text) {
      _report.AddError("levels.json", listName + ": an answer is not a UTF-8 text");
      continue;
    }
    const std::string item = listName + ": answer " + Quote(answer.get<std::string>());
    const AnswerShape shape = AnswerShape::Of(*text);
    // An empty answer must not reach the comparison below, because an empty text is the start of
    // any other and would be reported against each of them.
    if (shape.Joined().empty()) {
      _report.AddError("levels.json", item + " has no characters besides spaces and commas");
      continue;
    }
    if (shape.HasEmptyPiece()) _report.AddError("levels.json", item + " has an empty piece");
    if (const std::string problems = RowFitProblems(shape); !problems.empty()) {
      _report.AddError("levels.json", item + " does not fit the answer row: " + problems);
    }
    for (const auto& [previous, previousShape] : checked) {
      // The joined texts are compared, so two answers with the same characters but different cuts
      // count as the same one. Case matters here. "CAR" and "CARPET" fall into the second branch,
      // in either order.
      if (previousShape.Joined() == shape.Joined()) {
        _report.AddError("levels.json", item + " appears twice (as " + Quote(previous) + ")");
      } else if (StartsWith(shape.Joined(), previousShape.Joined()) || StartsWith(previousShape.Joined(), shape.Joined())) {
        // The shorter one completes first, so the longer one may never be rebuilt.
        _report.AddError("levels.json", item + " and " + Quote(previous) + ": one answer is the start of the other");
      }
    }
    // Duplicates are stored too, so a third copy of an answer is reported against both earlier
    // ones.
    checked.emplace_back(answer.get<std::string>(), shape);
    pieces += shape.WorstCasePieces();
    _report.Summary().answers += 1;
    _report.Summary().worstCasePieces += shape.WorstCasePieces();
  }
  return pieces;
}

void CatalogueValidator::CollectGroups(const Json& groups) {
  for (size_t g = 0; g < groups.size(); ++g) {
    const std::string name = "group " + std::to_string(g);
    if (!groups[g].is_object()) {
      _report.AddError("levels.json", name + " is not an object");
      continue;
    }
    // Remembers where this group's levels will start, so it has to be read before CollectLevel
    // appends any. If earlier groups gave 5 levels and this one gives 3, CheckGroup looks at
    // positions 5 to 7.
    const size_t firstLevel = _levels.size();
    const Json* levels = Member(groups[g], "levels");
    if (levels != nullptr && levels->is_array()) {
      for (size_t k = 0; k < levels->size(); ++k) CollectLevel((*levels)[k], name + ", level " + std::to_string(k));
    }
    // Runs even when the group has no levels array, since CheckGroup reports a group that added
    // nothing.
    CheckGroup(groups[g], name, firstLevel);
  }
}

void CatalogueValidator::CollectLevel(const Json& level, const std::string& where) {
  if (!level.is_object()) {
    _report.AddError("levels.json", where + " is not an object");
    return;
  }
  LevelEntry entry;
  entry.where = where;
  // A level without an index counts as 0, so CheckIndices reports the second such level as a
  // duplicate. The position text serves as the label here because the name is built from this
  // value.
  entry.index = IntMember(level, "index", 0, where);
  entry.name = Member(level, "index") != nullptr ? "level " + std::to_string(entry.index) : where;
  entry.fakeTileCount = IntMember(level, "fakeTileCount", 0, entry.name);
  if (entry.fakeTileCount < 0) _report.AddError("levels.json", entry.name + ": fakeTileCount is negative");
  // liveCount is only checked for range and not kept. An absent one takes the fallback 2 and
  // passes.
  if (IntMember(level, "liveCount", 2, entry.name) < 1) {
    _report.AddError("levels.json", entry.name + ": liveCount must be at least 1");
  }
  const Json* lists = Member(level, "lists");
  // Kept so that CheckLanguageRuns can pass over a level whose lists are missing altogether,
  // instead of reporting a gap for each language.
  entry.hasLists = lists != nullptr && lists->is_object();
  if (entry.hasLists) {
    CollectLevelLists(*lists, entry);
  } else {
    _report.AddError("levels.json", entry.name + " has no \"lists\"");
  }
  // A negative count is already an error; clamping it to 0 keeps it from lowering the total of the
  // whole catalogue.
  _report.Summary().decoyTiles += std::max(entry.fakeTileCount, 0);
  _levels.push_back(std::move(entry));
}

// Relies on entry.fakeTileCount being set already, since that decides whether a language needs a
// decoy file. Language keys are stored as written, so unlike member names they are told apart by
// letter case.
void CatalogueValidator::CollectLevelLists(const Json& lists, LevelEntry& entry) {
  for (auto it = lists.begin(); it != lists.end(); ++it) {
    if (!it.value().is_string()) {
      _report.AddError("levels.json", entry.name + ": the list id for " + Quote(it.key()) + " is not a text");
      continue;
    }
    entry.lists[it.key()] = it.value().get<std::string>();
    _languages.insert(it.key());
    if (entry.fakeTileCount > 0) _languagesWithDecoys.insert(it.key());
  }
}

void CatalogueValidator::CheckGroup(const Json& group, const std::string& name, size_t firstLevel) {
  if (_levels.size() == firstLevel) _report.AddError("levels.json", name + " has no levels");
  CheckTheme(group, name);
  if (IntMember(group, "freeCoinCount", 50, name) < 0) _report.AddError("levels.json", name + ": freeCoinCount is negative");
  // Gathers the languages used by this group's own levels. A group needs a name only for these,
  // not for each language of the catalogue.
  std::set<std::string> carried;
  for (size_t k = firstLevel; k < _levels.size(); ++k) {
    for (const auto& [language, id] : _levels[k].lists) carried.insert(language);
  }
  const Json* names = Member(group, "name");
  for (const std::string& language : carried) {
    // The contains test has to precede the lookup, because operator[] on a const JSON object must
    // not be given a missing key.
    const bool named = names != nullptr && names->is_object() && names->contains(language) &&
                       (*names)[language].is_string() && !(*names)[language].get<std::string>().empty();
    if (!named) _report.AddError("levels.json", name + " has no name for " + Quote(language));
  }
}

void CatalogueValidator::CheckTheme(const Json& group, const std::string& name) {
  const Json* theme = Member(group, "theme");
  if (theme == nullptr || !theme->is_object()) {
    _report.AddError("levels.json", name + " has no theme");
    return;
  }
  const Json* colour = Member(*theme, "backgroundColor");
  // An absent colour takes the default "#fea100", which passes the brightness test. A member of
  // another type ends in the error for an invalid colour.
  const std::string text = colour == nullptr ? "#fea100" : (colour->is_string() ? colour->get<std::string>() : "");
  const std::optional<double> brightness = Brightness(text);
  if (!brightness) {
    _report.AddError("levels.json", name + ": backgroundColor " + Quote(text) +
                                        " is not a #RGB, #RGBA, #RRGGBB or #RRGGBBAA colour");
  } else if (*brightness > kMaxBrightnessForWhiteText) {
    _report.AddError("levels.json", name + ": backgroundColor " + Quote(text) + " is too light for white text");
  }
}

void CatalogueValidator::CheckIndices() {
  std::map<int, std::string> seen;
  bool duplicates = false;
  for (const LevelEntry& entry : _levels) {
    // emplace leaves an existing entry alone, so a clash names the first level that took the
    // index.
    const auto [it, inserted] = seen.emplace(entry.index, entry.where);
    if (!inserted) {
      _report.AddError("levels.json", "duplicate level index " + std::to_string(entry.index) + " (" + it->second +
                                          " and " + entry.where + ")");
      duplicates = true;
    }
  }
  // A duplicate also upsets the count from there on, so the order is checked only when all indices
  // differ.
  for (size_t i = 0; i < _levels.size() && !duplicates; ++i) {
    // Indices start at 0 and run across groups. With 0, 1, 3, 4 the level at position 2 is
    // reported as having 3 where 2 was expected, and the check stops there, since the later ones
    // are often shifted by the same mistake.
    if (_levels[i].index != static_cast<int>(i)) {
      // Progress moves to index + 1, so indices must count up in play order.
      _report.AddError("levels.json", _levels[i].where + " has index " + std::to_string(_levels[i].index) +
                                          " where " + std::to_string(i) + " was expected (play order)");
      return;
    }
  }
}

void CatalogueValidator::CheckLanguageRuns() {
  for (const std::string& language : _languages) {
    int played = 0;
    // The first level that lacks the language. Ending early is allowed; only a return after the
    // gap is an error. For present, present, absent, present the count stays at 2 and the fourth
    // level is reported.
    const LevelEntry* gap = nullptr;
    for (const LevelEntry& entry : _levels) {
      if (!entry.hasLists) continue;
      const bool has = entry.lists.contains(language);
      if (has && gap != nullptr) {
        _report.AddError("levels.json", "language " + Quote(language) + " is missing from " + gap->name +
                                            " but comes back at " + entry.name);
        break;
      }
      if (!has && gap == nullptr) gap = &entry;
      if (has) played += 1;
    }
    _report.Summary().playableLevels[language] = played;
  }
}

void CatalogueValidator::CheckLevelTiles() {
  for (const LevelEntry& entry : _levels) {
    for (const auto& [language, id] : entry.lists) {
      const auto list = _listPieces.find(id);
      // Ids that match no list go in as well, which is harmless because ReportUnusedLists walks
      // the known lists and only asks whether each was used.
      _usedLists.insert(id);
      if (list == _listPieces.end()) {
        _report.AddError("levels.json", entry.name + ": list id " + Quote(id) + " for " + Quote(language) +
                                            " resolves to no list");
        continue;
      }
      // Worst-case pieces plus decoys, tested per language: 34 pieces and 6 decoys make 40 and
      // pass, while 34 and 8 make 42 and are reported.
      const int tiles = list->second + entry.fakeTileCount;
      if (tiles > kMaxTilesPerLevel) {
        _report.AddError("levels.json", entry.name + " (" + language + "): " + std::to_string(list->second) +
                                            " pieces (worst case) + " + std::to_string(entry.fakeTileCount) +
                                            " decoys = " + std::to_string(tiles) + ", over " +
                                            std::to_string(kMaxTilesPerLevel));
      }
    }
  }
}

void CatalogueValidator::ReportUnusedLists() {
  // An unused list does not affect play, so it is a warning and not an error.
  for (const auto& [id, pieces] : _listPieces) {
    if (!_usedLists.contains(id)) _report.AddWarning("levels.json", "list " + id + " is used by no level");
  }
}

// Returns the fallback both for an absent member, which is silent, and for one of the wrong type,
// which is reported. A value written as 3.0 is a floating-point number to the JSON library and is
// refused too.
int CatalogueValidator::IntMember(const Json& object, const char* member, int fallback, const std::string& item) {
  const Json* value = Member(object, member);
  if (value == nullptr) return fallback;
  if (!value->is_number_integer()) {
    _report.AddError("levels.json", item + ": \"" + member + "\" is not a whole number");
    return fallback;
  }
  return value->get<int>();
}

}  // namespace zorvic::validation
