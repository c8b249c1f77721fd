/*
 * Checks a parsed level catalogue and records what it finds as faults and totals, going on after
 * most problems so that one run reports as much as it can. `Check` first reads the lists into
 * worst-case piece counts by id, then flattens the groups into one row of levels in play order.
 * The later passes compare those records with each other and depend on both being filled. Faults,
 * totals and records add up in the object and are not cleared, so use a new object for each check.
 */
#include "game/content/CatalogueRules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/render/Utf8.h"
#include "game/content/AnswerShape.h"

namespace zorvic {

using Json = nlohmann::ordered_json;

namespace {

// Members are matched without regard to letter case, as the game's reader does.
const Json* Member(const Json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    // An ordered_json keeps the order of the file, so when "Lists" and "lists" both occur the
    // first one written wins. The pointer returned leads into the document and is valid as long as
    // that is unchanged.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        // The sizes must be compared first, since std::equal reads `name` for the whole length of
        // `key`.
        const bool same = key.size() == name.size() &&
                          std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                              // std::tolower is undefined for negative values, which a plain char
                              // can hold for bytes of non-ASCII keys.
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
        if (same) return &it.value();
    }
    return nullptr;
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

std::string CodePoint(char32_t c) {
    // Room enough for any 32-bit value: "U+", up to eight digits and the terminator take 11 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// True for a real start only: "AB" starts "ABC", but equal texts give false, as the caller reports
// those as duplicates.
bool StartsWith(const std::u32string& text, const std::u32string& prefix) {
    return text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

// Brightness of a #RGB, #RGBA, #RRGGBB or #RRGGBBAA colour, weighted as the
// game's text-colour test weighs it (0 to 255); none when it is not such a colour.
std::optional<double> Brightness(const std::string& colour) {
    if (colour.empty() || colour[0] != '#') return std::nullopt;
    const size_t digits = colour.size() - 1;
    if (digits != 3 && digits != 4 && digits != 6 && digits != 8) return std::nullopt;
    if (!std::all_of(colour.begin() + 1, colour.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    // A short form doubles its digit, so the "a" in "#fa0" reads as "aa". An alpha part is
    // accepted by the length test but does not count in the brightness.
    const bool shortForm = digits <= 4;
    auto component = [&](int k) {
        const std::string hex = shortForm ? std::string(2, colour[1 + k]) : colour.substr(1 + 2 * k, 2);
        return std::stoi(hex, nullptr, 16) / 255.0;
    };
    // The weights add up to 255, the value for white. For "#fea100" the parts are 254, 161 and 0,
    // which gives about 75.9 + 94.5 + 0 = 170.5.
    return 76.245 * component(0) + 149.685 * component(1) + 29.07 * component(2);
}

// Joins every limit the answer breaks into one text, which is empty when it fits. A single word of
// 14 characters is within the character limit but can be cut in 7 tiles, so it is reported for its
// tiles alone.
std::string RowFitProblems(const AnswerShape& shape) {
    std::string problems;
    auto add = [&](const std::string& problem) { problems += (problems.empty() ? "" : ", ") + problem; };
    if (static_cast<int>(shape.Joined().size()) > CatalogueRules::kMaxAnswerCharacters)
        add(std::to_string(shape.Joined().size()) + " characters (at most " +
            std::to_string(CatalogueRules::kMaxAnswerCharacters) + ")");
    if (shape.WorstCasePieces() > CatalogueRules::kMaxAnswerPieces)
        add(std::to_string(shape.WorstCasePieces()) + " tiles in the worst cut (at most " +
            std::to_string(CatalogueRules::kMaxAnswerPieces) + ")");
    if (shape.LongestPiece() > CatalogueRules::kMaxPieceCharacters)
        add("a piece of " + std::to_string(shape.LongestPiece()) + " characters (at most " +
            std::to_string(CatalogueRules::kMaxPieceCharacters) + ")");
    return problems;
}

}  // namespace

// Keeps a reference and no copy, so the document must outlive `Check`.
CatalogueRules::CatalogueRules(const Json& document) : _document(document) {}

const Json* CatalogueRules::FindMember(const Json& object, std::string_view name) { return Member(object, name); }

// Decodes first so that the overload below judges whole code points; `badOffset` is used only when
// decoding fails.
std::optional<std::string> CatalogueRules::TileTextProblem(std::string_view text) {
    size_t badOffset = 0;
    const std::optional<std::u32string> decoded = engine::Utf8::Decode(text, &badOffset);
    if (!decoded) return "is not UTF-8 (bad byte at offset " + std::to_string(badOffset) + ")";
    return TileTextProblem(*decoded);
}

std::optional<std::string> CatalogueRules::TileTextProblem(std::u32string_view text) {
    for (const char32_t c : text) {
        if (engine::Utf8::IsControl(c)) return "holds the control character " + CodePoint(c);
        if (engine::Utf8::BreaksNfc(c)) return "is not in NFC (" + CodePoint(c) + ")";
    }
    return std::nullopt;
}

// Faults are stored in the order the passes find them, so this is the earliest one found, not the
// gravest.
std::optional<std::string> CatalogueRules::FirstUnplayable() const {
    for (const CatalogueFault& fault : _faults)
        if (fault.kind == CatalogueFault::Kind::Unplayable) return fault.message;
    return std::nullopt;
}

void CatalogueRules::Unplayable(std::string message) {
    _faults.push_back({CatalogueFault::Kind::Unplayable, std::move(message)});
}

void CatalogueRules::Editorial(std::string message) {
    _faults.push_back({CatalogueFault::Kind::Editorial, std::move(message)});
}

void CatalogueRules::Check() {
    if (!_document.is_object()) {
        Unplayable("the catalogue is not a JSON object");
        return;
    }
    // A missing array is recorded without stopping the check. With no lists collected, the list
    // ids that levels name are later reported as resolving to nothing.
    const Json* lists = Member(_document, "lists");
    if (lists != nullptr && lists->is_array()) CollectLists(*lists);
    else Unplayable("the catalogue has no \"lists\" array");
    const Json* groups = Member(_document, "levels");
    if (groups != nullptr && groups->is_array()) CollectGroups(*groups);
    else Unplayable("the catalogue has no \"levels\" array of groups");
    // An empty array passes the test above and leaves the later passes nothing to object to, so it
    // needs a fault of its own.
    if (groups != nullptr && groups->is_array() && groups->empty()) Unplayable("the catalogue has no groups");
    // These passes need all levels collected. The tile pass also marks the lists in use, so it
    // must come before the report of unused ones.
    CheckIndices();
    CheckLanguageRuns();
    CheckLevelTiles();
    ReportUnusedLists();
    _totals.levels = static_cast<int>(_levels.size());
}

void CatalogueRules::CollectLists(const Json& lists) {
    for (size_t i = 0; i < lists.size(); ++i) {
        const Json* id = Member(lists[i], "id");
        if (id == nullptr || !id->is_string()) {
            Editorial("lists[" + std::to_string(i) + "] has no \"id\"");
            continue;
        }
        const std::string name = "list " + id->get<std::string>();
        // The first list keeps its piece count and a repeated id is left out of the totals, so the
        // tile counts match the list the game finds.
        if (_listPieces.contains(id->get<std::string>())) {
            Editorial(name + ": duplicate list id (the game only finds the first)");
            continue;
        }
        for (const char* text : {"title", "titleShort"}) {
            const Json* member = Member(lists[i], text);
            if (member == nullptr || !member->is_string()) Editorial(name + " has no \"" + text + "\"");
        }
        const Json* answers = Member(lists[i], "answers");
        // A list without answers is still stored, with 0 pieces, so levels that name it do not
        // also get a fault for an unknown id.
        int pieces = 0;
        if (answers != nullptr && answers->is_array()) pieces = CheckAnswers(name, *answers);
        else Unplayable(name + " has no \"answers\"");
        _listPieces[id->get<std::string>()] = pieces;
        _totals.lists += 1;
    }
}

// Returns the sum of the worst cuts of the accepted answers. An answer skipped by `continue` adds
// nothing to the sum or the totals and is not compared with later ones; one with merely an
// editorial fault still counts.
int CatalogueRules::CheckAnswers(const std::string& listName, const Json& answers) {
    if (answers.empty()) Unplayable(listName + " has no answers");
    std::vector<std::pair<std::string, AnswerShape>> checked;
    int pieces = 0;
    for (const Json& answer : answers) {
        const std::optional<std::u32string> text =
            answer.is_string() ? engine::Utf8::Decode(answer.get<std::string>()) : std::nullopt;
        if (!text) {
            Unplayable(listName + ": an answer is not a UTF-8 text");
            continue;
        }
        const std::string item = listName + ": answer " + Quote(answer.get<std::string>());
        if (const auto problem = TileTextProblem(answer.get<std::string>())) {
            Unplayable(item + " " + *problem);
            continue;
        }
        const AnswerShape shape = AnswerShape::Of(*text);
        if (shape.Joined().empty()) {
            Unplayable(item + " has no characters besides spaces and commas");
            continue;
        }
        if (shape.HasEmptyPiece()) Unplayable(item + " has an empty piece");
        if (const std::string problems = RowFitProblems(shape); !problems.empty())
            Editorial(item + " does not fit the answer row: " + problems);
        // Looking back at the earlier answers tests each pair once, so the start of a text is
        // tried in both directions. The joined text ignores the cut: "AB CD" and "ABCD" both join
        // to "ABCD" and count as the same answer.
        for (const auto& [previous, previousShape] : checked) {
            if (previousShape.Joined() == shape.Joined()) {
                Editorial(item + " appears twice (as " + Quote(previous) + ")");
            } else if (StartsWith(shape.Joined(), previousShape.Joined()) ||
                       StartsWith(previousShape.Joined(), shape.Joined())) {
                // The shorter one completes first, so the longer one may never be rebuilt.
                Editorial(item + " and " + Quote(previous) + ": one answer is the start of the other");
            }
        }
        checked.emplace_back(answer.get<std::string>(), shape);
        pieces += shape.WorstCasePieces();
        _totals.answers += 1;
        _totals.worstCasePieces += shape.WorstCasePieces();
    }
    return pieces;
}

void CatalogueRules::CollectGroups(const Json& groups) {
    for (size_t g = 0; g < groups.size(); ++g) {
        const std::string name = "group " + std::to_string(g);
        if (!groups[g].is_object()) {
            Unplayable(name + " is not an object");
            continue;
        }
        // Marks where this group's levels begin in the shared row. Levels that are no objects are
        // not added, so the group check must look at this slice, before the next group adds to it,
        // and not at the JSON array.
        const size_t firstLevel = _levels.size();
        const Json* levels = Member(groups[g], "levels");
        if (levels != nullptr && levels->is_array())
            for (size_t k = 0; k < levels->size(); ++k) CollectLevel((*levels)[k], name + ", level " + std::to_string(k));
        CheckGroup(groups[g], name, firstLevel);
    }
}

void CatalogueRules::CollectLevel(const Json& level, const std::string& where) {
    if (!level.is_object()) {
        Unplayable(where + " is not an object");
        return;
    }
    LevelEntry entry;
    entry.where = where;
    // A missing index reads as 0, which passes only for the first level in play order; anywhere
    // else the index pass reports it as a duplicate or as out of order.
    entry.index = IntMember(level, "index", 0, where);
    // Messages use the index once it is read; without an index member they fall back to the
    // position in the file.
    entry.name = Member(level, "index") != nullptr ? "level " + std::to_string(entry.index) : where;
    entry.fakeTileCount = IntMember(level, "fakeTileCount", 0, entry.name);
    if (entry.fakeTileCount < 0) Unplayable(entry.name + ": fakeTileCount is negative");
    const int lives = IntMember(level, "liveCount", 2, entry.name);
    if (lives < 1 || lives > kMaxLives)
        Unplayable(entry.name + ": liveCount must be 1 to " + std::to_string(kMaxLives));
    const Json* lists = Member(level, "lists");
    entry.hasLists = lists != nullptr && lists->is_object();
    // Needs `fakeTileCount` already set, because it decides there which languages have decoys.
    if (entry.hasLists) CollectLevelLists(*lists, entry);
    else Unplayable(entry.name + " has no \"lists\"");
    // A negative count has its own fault and must not lower the sum of the other levels.
    _totals.decoyTiles += std::max(entry.fakeTileCount, 0);
    // A level with faults is kept as well, so the levels after it hold their place in the play
    // order.
    _levels.push_back(std::move(entry));
}

// A language whose id is not a text is left out of the entry, so for the run check this level
// lacks that language.
void CatalogueRules::CollectLevelLists(const Json& lists, LevelEntry& entry) {
    for (auto it = lists.begin(); it != lists.end(); ++it) {
        if (!it.value().is_string()) {
            Unplayable(entry.name + ": the list id for " + Quote(it.key()) + " is not a text");
            continue;
        }
        entry.lists[it.key()] = it.value().get<std::string>();
        _languages.insert(it.key());
        if (entry.fakeTileCount > 0) _languagesWithDecoys.insert(it.key());
    }
}

void CatalogueRules::CheckGroup(const Json& group, const std::string& name, size_t firstLevel) {
    if (_levels.size() == firstLevel) Unplayable(name + " has no levels");
    CheckTheme(group, name);
    const int coins = IntMember(group, "freeCoinCount", 50, name);
    if (coins < 0) Unplayable(name + ": freeCoinCount is negative");
    else if (coins > kMaxGroupCoins) Unplayable(name + ": freeCoinCount is over " + std::to_string(kMaxGroupCoins));
    // Names are required only for languages that this group's own levels carry, not for those
    // found elsewhere in the catalogue.
    std::set<std::string> carried;
    for (size_t k = firstLevel; k < _levels.size(); ++k)
        for (const auto& [language, id] : _levels[k].lists) carried.insert(language);
    const Json* names = Member(group, "name");
    for (const std::string& language : carried) {
        // Language keys are matched exactly, unlike member names. `contains` must come before the
        // index operator, which on a const object requires the key to exist.
        const bool named = names != nullptr && names->is_object() && names->contains(language) &&
                           (*names)[language].is_string() && !(*names)[language].get<std::string>().empty();
        if (!named) Editorial(name + " has no name for " + Quote(language));
    }
}

void CatalogueRules::CheckTheme(const Json& group, const std::string& name) {
    const Json* theme = Member(group, "theme");
    if (theme == nullptr || !theme->is_object()) {
        Unplayable(name + " has no theme");
        return;
    }
    const Json* colour = Member(*theme, "backgroundColor");
    // A theme without this member is judged by the default "#fea100", whose brightness of about
    // 170 stays under the limit of 180. By contrast "#ffff00" gives about 226 and is reported.
    const std::string text = colour == nullptr ? "#fea100" : (colour->is_string() ? colour->get<std::string>() : "");
    const std::optional<double> brightness = Brightness(text);
    if (!brightness)
        Editorial(name + ": backgroundColor " + Quote(text) + " is not a #RGB, #RGBA, #RRGGBB or #RRGGBBAA colour");
    else if (*brightness > kMaxBrightnessForWhiteText)
        Editorial(name + ": backgroundColor " + Quote(text) + " is too light for white text");
}

void CatalogueRules::CheckIndices() {
    std::map<int, std::string> seen;
    bool duplicates = false;
    for (const LevelEntry& entry : _levels) {
        // `emplace` leaves an existing entry alone, so the message names the first level that had
        // the index.
        const auto [it, inserted] = seen.emplace(entry.index, entry.where);
        if (!inserted) {
            Unplayable("duplicate level index " + std::to_string(entry.index) + " (" + it->second + " and " +
                       entry.where + ")");
            duplicates = true;
        }
    }
    // The order is tested only without duplicates, as a repeated index would put later levels out
    // of step too. For the same reason the first mismatch ends the pass: indices 0, 1, 3, 4 give
    // one fault, 3 where 2 was expected.
    for (size_t i = 0; i < _levels.size() && !duplicates; ++i) {
        if (_levels[i].index != static_cast<int>(i)) {
            // Progress moves to index + 1, so indices must count up in play order.
            Unplayable(_levels[i].where + " has index " + std::to_string(_levels[i].index) + " where " +
                       std::to_string(i) + " was expected (play order)");
            return;
        }
    }
}

// Counts the levels a language has before its first gap. If French is in levels 0 and 2 but not in
// 1, the count is 1 and level 2 is reported as the comeback. A language that starts late has its
// gap at the start and counts 0; one that stops for good is no fault.
void CatalogueRules::CheckLanguageRuns() {
    for (const std::string& language : _languages) {
        int played = 0;
        const LevelEntry* gap = nullptr;
        for (const LevelEntry& entry : _levels) {
            // Such a level already has a fault of its own, so it neither counts nor opens a gap
            // for the languages.
            if (!entry.hasLists) continue;
            const bool has = entry.lists.contains(language);
            if (has && gap != nullptr) {
                Editorial("language " + Quote(language) + " is missing from " + gap->name + " but comes back at " +
                          entry.name);
                break;
            }
            if (!has && gap == nullptr) gap = &entry;
            if (has) played += 1;
        }
        _totals.playableLevels[language] = played;
    }
}

void CatalogueRules::CheckLevelTiles() {
    for (const LevelEntry& entry : _levels) {
        for (const auto& [language, id] : entry.lists) {
            const auto list = _listPieces.find(id);
            _usedLists.insert(id);
            if (list == _listPieces.end()) {
                Unplayable(entry.name + ": list id " + Quote(id) + " for " + Quote(language) + " resolves to no list");
                continue;
            }
            // Added as long long because a decoy count may be as high as INT32_MAX, and an int sum
            // could overflow. The limit itself is allowed: 46 pieces and 14 decoys make 60 and
            // pass.
            const long long tiles = static_cast<long long>(list->second) + entry.fakeTileCount;
            if (tiles > kMaxTilesPerLevel)
                Unplayable(entry.name + " (" + language + "): " + std::to_string(list->second) +
                           " pieces (worst case) + " + std::to_string(entry.fakeTileCount) +
                           " decoys = " + std::to_string(tiles) + ", over " + std::to_string(kMaxTilesPerLevel));
        }
    }
}

void CatalogueRules::ReportUnusedLists() {
    for (const auto& [id, pieces] : _listPieces)
        if (!_usedLists.contains(id)) _faults.push_back({CatalogueFault::Kind::Warning, "list " + id + " is used by no level"});
}

// Gives the fallback without a fault when the member is absent, and with one when it is no integer
// or does not fit an int. Thus 2.0 is refused as a floating-point value and 3000000000 as too
// large, and the caller can go on with a usable number.
int CatalogueRules::IntMember(const Json& object, const char* member, int fallback, const std::string& item) {
    const Json* value = Member(object, member);
    if (value == nullptr) return fallback;
    // Unsigned values are tested apart, since one above INT64_MAX could turn negative when read as
    // int64_t and seem to be in range.
    const bool fits = value->is_number_integer() && (value->is_number_unsigned()
                                                         ? value->get<uint64_t>() <= INT32_MAX
                                                         : value->get<int64_t>() >= INT32_MIN &&
                                                               value->get<int64_t>() <= INT32_MAX);
    if (!fits) {
        Unplayable(item + ": \"" + member + "\" is not a whole number");
        return fallback;
    }
    return value->get<int>();
}

}  // namespace zorvic
