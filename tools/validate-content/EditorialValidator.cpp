/*
 * Looks for editorial slips in the level catalogue: answers repeated too soon, decoys that spell
 * answers, stray characters, difficulty that falls back, and characters the fonts cannot draw.
 * Collect first turns the JSON into lists, levels in play order and, per language, the unbroken
 * run of levels it plays; the checks read those instead of the JSON. Malformed members are passed
 * over or given a fallback, so the checks work on whatever could be read. UseText gathers
 * characters from here and from the caller, and CheckGlyphs tests them last, so outside texts must
 * be added before Validate.
 */
#include "EditorialValidator.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <system_error>

#include "engine/render/Fonts.h"
#include "engine/render/Utf8.h"
#include "game/content/AnswerShape.h"
#include "game/content/CatalogueRules.h"
#include "ValidationText.h"

namespace zorvic::validation {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

constexpr const char* kCatalogue = "levels.json";

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// Pads to four hexadecimal digits and grows beyond that when needed: an apostrophe gives U+0027,
// an emoji may give U+1F600.
std::string CodePoint(char32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

std::string LevelName(int index, const std::string& language) {
  return "level " + std::to_string(index) + " (" + language + ")";
}

// An answer as the game compares it: its pieces joined, in capitals.
std::u32string Compared(const std::string& answer) {
  // Text that does not decode compares as an empty string. Repeats, decoy clashes and letter
  // counts all go through this form, so they agree on what makes two answers the same.
  const std::optional<std::u32string> text = engine::Utf8::Decode(answer);
  if (!text) return {};
  std::u32string joined = AnswerShape::Of(*text).Joined();
  for (char32_t& c : joined) c = engine::Utf8::ToUpper(c);
  return joined;
}

// An absent member and one of another type both give an empty string, which callers treat as not
// set.
std::string StringMember(const Json& object, const char* name) {
  const Json* member = CatalogueRules::FindMember(object, name);
  return member != nullptr && member->is_string() ? member->get<std::string>() : std::string();
}

// A space other than the plain one, or a lower-case letter, in a tile text: the first one found,
// so an answer typed in lower case is one finding, not one per letter.
std::string CharacterProblem(const std::u32string& text) {
  // Control characters are left out of the space test. A letter counts as lower case when capitals
  // would change it, so letters without case pass. In "Été" the first finding is "t", since "É" is
  // already a capital.
  for (const char32_t c : text) {
    if (engine::Utf8::IsSpace(c) && c != U' ' && !engine::Utf8::IsControl(c))
      return "holds the space " + CodePoint(c) + " (only plain spaces)";
    if (engine::Utf8::ToUpper(c) != c) return "holds the lower-case letter " + Utf8Of(std::u32string(1, c));
  }
  return {};
}

bool IsApostrophe(char32_t c) {
  return c == U'\'' || c == 0x2019 || c == 0x2018 || c == 0x02BC || c == 0x00B4 || c == U'`';
}

// Letters of an answer as the player builds them: spaces, commas, hyphens and apostrophes aside.
int LetterCount(const std::string& answer) {
  // Counts on the joined, capitalised form, so the way an answer is cut into pieces does not add
  // to its weight. A joined text "L'ÉTÉ" counts 4.
  int letters = 0;
  for (const char32_t c : Compared(answer))
    if (c != U'-' && c != U'.' && !IsApostrophe(c) && !engine::Utf8::IsSpace(c)) ++letters;
  return letters;
}

std::string OneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

EditorialValidator::EditorialValidator(const Json& catalogue, std::map<std::string, std::vector<std::u32string>> decoys,
                                       fs::path fonts, ValidationReport& report)
    : _catalogue(catalogue), _decoys(std::move(decoys)), _fonts(std::move(fonts)), _report(report) {}

std::string EditorialValidator::TextSlip(const std::string& text) {
  // The doubled forms are tested before the walk, so "[[word]]" is named as doubled and not as
  // nested. The walk then tracks a single open bracket: "[a [b] c]" opens one inside another, "a]
  // b" closes one that was not opened. Going byte by byte works on UTF-8 because ASCII brackets
  // cannot occur inside a multi-byte character.
  if (text.find("%%") != std::string::npos) return "keeps \"%%\" (a percent sign left doubled)";
  if (text.find("[[") != std::string::npos || text.find("]]") != std::string::npos) return "has a doubled bracket";
  bool open = false;
  for (const char c : text) {
    if (c == '[') {
      if (open) return "opens a bracket word inside another";
      open = true;
    } else if (c == ']') {
      if (!open) return "closes a bracket word it never opened";
      open = false;
    }
  }
  return open ? "leaves a bracket word unclosed" : "";
}

// Maps a list id to the levels that name it, as in "level 3 (en), level 9 (en)". It reads the JSON
// directly, so it can be used without building a validator.
std::map<std::string, std::string> EditorialValidator::ListPlaces(const Json& catalogue) {
  std::map<std::string, std::string> places;
  const Json* groups = CatalogueRules::FindMember(catalogue, "levels");
  if (groups == nullptr || !groups->is_array()) return places;
  int position = 0;
  for (const Json& group : *groups) {
    const Json* levels = CatalogueRules::FindMember(group, "levels");
    if (levels == nullptr || !levels->is_array()) continue;
    for (const Json& level : *levels) {
      // The position advances for each level, even one with its own index, so the fallback number
      // equals the one Collect gives the same level.
      int index = position++;
      if (const Json* member = CatalogueRules::FindMember(level, "index"); member != nullptr && member->is_number_integer())
        index = member->get<int>();
      const Json* names = CatalogueRules::FindMember(level, "lists");
      if (names == nullptr || !names->is_object()) continue;
      for (auto it = names->begin(); it != names->end(); ++it) {
        if (!it.value().is_string()) continue;
        std::string& place = places[it.value().get<std::string>()];
        place += (place.empty() ? "" : ", ") + LevelName(index, it.key());
      }
    }
  }
  return places;
}

void EditorialValidator::Validate() {
  // Has to come first: it fills the lists, levels and runs that the checks below read.
  Collect();
  for (const auto& [language, levels] : _played) {
    CheckRepeats(language);
    CheckDecoys(language);
    CheckCharacters(language);
    CheckLetterRamp(language);
  }
  CheckLanguageLengths();
  CheckGroupRamp();
  // Comes after CheckCharacters, which adds the list titles to the characters tested here.
  CheckGlyphs();
}

void EditorialValidator::Collect() {
  const Json* lists = CatalogueRules::FindMember(_catalogue, "lists");
  if (lists != nullptr && lists->is_array()) {
    for (const Json& list : *lists) {
      const std::string id = StringMember(list, "id");
      // A list without an id cannot be referred to, and for a duplicate id the first list wins.
      if (id.empty() || _lists.contains(id)) continue;
      List& entry = _lists[id];
      entry.title = StringMember(list, "title");
      if (const Json* answers = CatalogueRules::FindMember(list, "answers"); answers != nullptr && answers->is_array())
        for (const Json& answer : *answers)
          if (answer.is_string()) entry.answers.push_back(answer.get<std::string>());
    }
  }
  const Json* groups = CatalogueRules::FindMember(_catalogue, "levels");
  if (groups == nullptr || !groups->is_array()) return;
  for (size_t g = 0; g < groups->size(); ++g) {
    const Json* levels = CatalogueRules::FindMember((*groups)[g], "levels");
    if (levels == nullptr || !levels->is_array()) continue;
    for (const Json& level : *levels) {
      Level entry;
      entry.group = static_cast<int>(g);
      // Without an integer index, the level is numbered by its place in the whole catalogue,
      // counted from 0 across groups.
      entry.index = static_cast<int>(_levels.size());
      if (const Json* index = CatalogueRules::FindMember(level, "index"); index != nullptr && index->is_number_integer())
        entry.index = index->get<int>();
      if (const Json* count = CatalogueRules::FindMember(level, "fakeTileCount");
          count != nullptr && count->is_number_integer())
        entry.fakeTileCount = count->get<int>();
      if (const Json* names = CatalogueRules::FindMember(level, "lists"); names != nullptr && names->is_object())
        for (auto it = names->begin(); it != names->end(); ++it)
          if (it.value().is_string()) entry.lists[it.key()] = it.value().get<std::string>();
      _levels.push_back(std::move(entry));
    }
    // Group names are shown to players as well, so their characters join the glyph check. The
    // group number in the message counts from 0.
    if (const Json* names = CatalogueRules::FindMember((*groups)[g], "name"); names != nullptr && names->is_object())
      for (auto it = names->begin(); it != names->end(); ++it)
        if (it.value().is_string())
          UseText(kCatalogue, "group " + std::to_string(g) + " name (" + it.key() + ")", it.value().get<std::string>());
  }
  std::set<std::string> languages;
  for (const Level& level : _levels)
    for (const auto& [language, id] : level.lists) languages.insert(language);
  for (const std::string& language : languages) {
    // The entry is created even when the run stays empty, so a language missing from the first
    // level still takes part in the length comparison.
    std::vector<size_t>& run = _played[language];
    // The run stops at the first level without the language: carried by levels 0, 1 and 3, it
    // holds 0 and 1. Positions in a run therefore equal positions in _levels.
    for (size_t k = 0; k < _levels.size() && _levels[k].lists.contains(language); ++k) run.push_back(k);
  }
}

// Null means either that the level has no list for the language or that it names an id the
// catalogue does not define. The pointer refers into _lists, and callers also compare it to tell
// whether two levels share one list.
const EditorialValidator::List* EditorialValidator::ListOf(const Level& level, const std::string& language) const {
  const auto id = level.lists.find(language);
  if (id == level.lists.end()) return nullptr;
  const auto list = _lists.find(id->second);
  return list == _lists.end() ? nullptr : &list->second;
}

void EditorialValidator::CheckRepeats(const std::string& language) {
  const std::vector<size_t>& run = _played[language];
  for (size_t a = 0; a < run.size(); ++a) {
    const List* list = ListOf(_levels[run[a]], language);
    if (list == nullptr) continue;
    // Looks ahead at most kRepeatDistance levels, so an answer may come back after a longer gap.
    for (size_t b = a + 1; b < run.size() && b <= a + kRepeatDistance; ++b) {
      const List* later = ListOf(_levels[run[b]], language);
      // Two levels playing the very same list are not compared, since all its answers would count
      // as repeats.
      if (later == nullptr || later == list) continue;
      // The finding is placed on the later level. With the same answer at positions 3 and 5 of the
      // run, b - a is 2 and the message says "2 levels before".
      for (const std::string& answer : later->answers)
        for (const std::string& earlier : list->answers)
          if (Compared(answer) == Compared(earlier))
            _report.AddError(kCatalogue, LevelName(_levels[run[b]].index, language) + ": answer " + Quote(answer) +
                                             " repeats " + LevelName(_levels[run[a]].index, language) + ", " +
                                             std::to_string(b - a) + (b - a == 1 ? " level before" : " levels before"));
    }
  }
}

void EditorialValidator::CheckDecoys(const std::string& language) {
  const auto decoys = _decoys.find(language);
  if (decoys == _decoys.end()) return;
  // Every answer of the language counts, not only those of levels drawing decoys: a decoy that
  // spells an early answer still reads as that word in a later list on the same theme.
  std::map<std::u32string, int> answers;  // answer -> first level that has it
  // The run is in play order and emplace keeps the first entry, so the message names the earliest
  // level with that answer.
  for (const size_t k : _played[language])
    if (const List* list = ListOf(_levels[k], language))
      for (const std::string& answer : list->answers) answers.emplace(Compared(answer), _levels[k].index);
  const std::string file = "FakeWords (" + language + ")";
  for (size_t line = 0; line < decoys->second.size(); ++line) {
    const std::u32string& decoy = decoys->second[line];
    const std::string text = Utf8Of(decoy);
    // The decoy goes through the same Compared form as the answers, so a difference in case does
    // not hide a clash.
    if (const auto level = answers.find(Compared(text)); level != answers.end())
      _report.AddError(file, "the decoy " + Quote(text) + " at line " + std::to_string(line + 1) + " is an answer of " +
                                 LevelName(level->second, language));
    if (const std::string problem = CharacterProblem(decoy); !problem.empty())
      _report.AddError(file, "the decoy " + Quote(text) + " " + problem);
    // What the fonts cannot draw in a decoy is refused by the content rules.
  }
}

void EditorialValidator::CheckCharacters(const std::string& language) {
  // Apostrophe style -> where it is first seen; a language keeps to one.
  std::map<char32_t, std::string> apostrophes;
  // The first place per apostrophe character is kept, which gives the message one example of each
  // style instead of a full listing.
  auto noteApostrophes = [&](const std::u32string& text, const std::string& where) {
    for (const char32_t c : text)
      if (IsApostrophe(c)) apostrophes.emplace(c, where);
  };
  std::set<const List*> seen;
  for (const size_t k : _played[language]) {
    const List* list = ListOf(_levels[k], language);
    // A list played by several levels is checked once, under the first level that plays it.
    if (list == nullptr || !seen.insert(list).second) continue;
    const std::string level = LevelName(_levels[k].index, language);
    if (const std::string slip = TextSlip(list->title); !slip.empty())
      _report.AddError(kCatalogue, level + ": the title " + Quote(list->title) + " " + slip);
    UseText(kCatalogue, level + " title", list->title);
    if (const auto title = engine::Utf8::Decode(list->title)) noteApostrophes(*title, level + " title");
    for (const std::string& answer : list->answers) {
      const std::optional<std::u32string> text = engine::Utf8::Decode(answer);
      if (!text) continue;
      const std::string item = level + ": answer " + Quote(answer);
      if (const std::string problem = CharacterProblem(*text); !problem.empty())
        _report.AddError(kCatalogue, item + " " + problem);
      // The content rules refuse an answer the fonts cannot draw: no second report here.
      noteApostrophes(*text, item);
    }
  }
  if (const auto decoys = _decoys.find(language); decoys != _decoys.end())
    for (const std::u32string& decoy : decoys->second) noteApostrophes(decoy, "decoy " + Quote(Utf8Of(decoy)));
  // Titles, answers and decoys are judged together: U+0027 in one title and U+2019 in one decoy
  // are enough for an error. The message gives one place for each.
  if (apostrophes.size() > 1) {
    std::string styles;
    for (const auto& [c, where] : apostrophes)
      styles += (styles.empty() ? "" : ", ") + CodePoint(c) + " in " + where;
    _report.AddError(kCatalogue, "language " + Quote(language) + " mixes apostrophe styles: " + styles);
  }
}

void EditorialValidator::CheckLanguageLengths() {
  size_t longest = 0;
  std::string longestLanguage;
  // The strict comparison keeps the first language met when several share the longest run.
  for (const auto& [language, run] : _played)
    if (run.size() > longest) {
      longest = run.size();
      longestLanguage = language;
    }
  for (const auto& [language, run] : _played) {
    // A language that comes back after a gap is reported as a gap already.
    const auto carried = std::count_if(_levels.begin(), _levels.end(),
                                       [&](const Level& level) { return level.lists.contains(language); });
    // The counts differ only when the language returns after its run has ended. With a longest run
    // of 60, a language on levels 0 to 39 is reported; if it also had level 45, it would carry 41
    // against a run of 40 and be left out here.
    if (run.size() < longest && static_cast<size_t>(carried) == run.size())
      _report.AddError(kCatalogue, "language " + Quote(language) + " plays " + std::to_string(run.size()) +
                                       " levels, " + Quote(longestLanguage) + " plays " + std::to_string(longest));
  }
}

void EditorialValidator::CheckGroupRamp() {
  for (size_t k = 1; k < _levels.size(); ++k) {
    const Level& before = _levels[k - 1];
    const Level& level = _levels[k];
    // Compares direct neighbours within a group, so a new group may start easier than the last one
    // ended.
    if (before.group != level.group) continue;
    const std::string group = "group " + std::to_string(level.group);
    if (level.fakeTileCount < before.fakeTileCount)
      _report.AddError(kCatalogue, group + ": fakeTileCount falls back from " + std::to_string(before.fakeTileCount) +
                                       " at level " + std::to_string(before.index) + " to " +
                                       std::to_string(level.fakeTileCount) + " at level " +
                                       std::to_string(level.index));
    for (const auto& [language, id] : level.lists) {
      const List* list = ListOf(level, language);
      const List* previous = ListOf(before, language);
      // An equal count is accepted and only a drop is reported, such as 6 answers followed by 5. A
      // language missing from either level has nothing to compare.
      if (list == nullptr || previous == nullptr || list->answers.size() >= previous->answers.size()) continue;
      _report.AddError(kCatalogue, group + ": the answer count falls back from " +
                                       std::to_string(previous->answers.size()) + " at " +
                                       LevelName(before.index, language) + " to " +
                                       std::to_string(list->answers.size()) + " at " +
                                       LevelName(level.index, language));
    }
  }
}

void EditorialValidator::UseText(const std::string& file, const std::string& item, const std::string& text) {
  const std::optional<std::u32string> decoded = engine::Utf8::Decode(text);
  if (!decoded) return;
  // The first place a character is seen is kept, so an undrawable one gives a single error however
  // many texts hold it.
  for (const char32_t c : *decoded)
    if (!engine::Utf8::IsControl(c)) _characters.emplace(c, std::make_pair(file, item));
}

void EditorialValidator::CheckGlyphs() {
  std::error_code error;
  bool anyFont = false;
  // Finding either font is enough to run the check; with neither, one warning replaces an error
  // for nearly all characters.
  for (const char* name : {"Comfortaa-Regular.ttf", "NotoSans-Regular.ttf"})
    anyFont = anyFont || fs::exists(_fonts / name, error);
  if (!anyFont) {
    _report.AddWarning(_fonts.string(), "no bundled font found: glyphs are not checked");
    return;
  }
  // The font folder is shared by the whole process, so it is put back after the loop. An early
  // return added in between would leave the other users of Fonts on this folder.
  const std::string previousFolder = engine::Fonts::Folder();
  engine::Fonts::SetFolder(_fonts.string());
  for (const auto& [c, where] : _characters) {
    if (c == U' ') continue;
    bool drawn = true;
    // A character must be drawable in both the regular and the bold face, as one text may be shown
    // in either.
    for (const bool bold : {false, true})
      drawn = drawn && engine::Fonts::HasGlyph(engine::Fonts::FaceFor(c, bold), c);
    if (!drawn)
      _report.AddError(where.first, where.second + " holds " + Quote(Utf8Of(std::u32string(1, c))) + " (" +
                                        CodePoint(c) + "), which no bundled font can draw");
  }
  engine::Fonts::SetFolder(previousFolder);
}

void EditorialValidator::CheckLetterRamp(const std::string& language) {
  struct Weight {
    size_t level;
    int answers = 0;
    int letters = 0;
  };
  // The language's levels, group by group, in play order.
  std::vector<std::vector<Weight>> groups;
  // Groups count from 0, so -1 makes the first level with a list open a group.
  int lastGroup = -1;
  for (const size_t k : _played[language]) {
    const List* list = ListOf(_levels[k], language);
    if (list == nullptr) continue;
    // A group is opened only when a level is about to be added to it, so none is empty and front()
    // and the division by size() below have at least one level.
    if (_levels[k].group != lastGroup) groups.emplace_back();
    lastGroup = _levels[k].group;
    Weight weight{k};
    for (const std::string& answer : list->answers) {
      weight.answers += 1;
      weight.letters += LetterCount(answer);
    }
    groups.back().push_back(weight);
  }
  double previousMean = 0;
  std::string previousGroup;
  for (const std::vector<Weight>& group : groups) {
    int answers = 0;
    int letters = 0;
    for (const Weight& weight : group) {
      answers += weight.answers;
      letters += weight.letters;
    }
    const std::string name = "group " + std::to_string(_levels[group.front().level].group) + " (" + language + ")";
    // The mean is per level, so a group can grow heavier through more answers as well as longer
    // ones.
    const double mean = static_cast<double>(letters) / static_cast<double>(group.size());
    // The mean must strictly rise from group to group: 40.0 after 40.0 is reported. The first
    // group has no predecessor and is not compared.
    if (!previousGroup.empty() && mean <= previousMean)
      _report.AddError(kCatalogue, name + ": " + OneDecimal(mean) + " letters per level, not more than the " +
                                       OneDecimal(previousMean) + " of " + previousGroup);
    previousMean = mean;
    previousGroup = name;
    // In a group with few levels one level sways the average too much to be judged by it, and
    // without answers there is no average. The means above are stored first, so the next group is
    // still compared with this one.
    if (group.size() < kRampGroupLevels || answers == 0) continue;
    const double perAnswer = static_cast<double>(letters) / answers;
    for (const Weight& weight : group) {
      if (weight.answers == 0) continue;
      // Compares the level's letters with what its answers would hold at the group's average. With
      // 120 letters in 20 answers the average is 6.0; a level with 45 letters in 5 answers has a
      // share of 45 / 30 = 1.5, shown as 150.0%. Using the answer count keeps a level from looking
      // heavy just because it has more answers.
      const double share = weight.letters / (weight.answers * perAnswer);
      // Both limits are inclusive, so a share exactly on one is accepted.
      if (share >= kLightShare && share <= kHeavyShare) continue;
      _report.AddError(kCatalogue, LevelName(_levels[weight.level].index, language) + ": " +
                                       std::to_string(weight.letters) + " letters in " +
                                       std::to_string(weight.answers) + " answers, " +
                                       (share < kLightShare ? "light" : "heavy") + " for " + name + " (" +
                                       OneDecimal(share * 100) + "% of its " + OneDecimal(perAnswer) +
                                       " letters per answer)");
    }
  }
}

}  // namespace zorvic::validation
