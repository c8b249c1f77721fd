/*
 * Validates a JSON catalogue of answer lists and groups of levels, gathering faults and totals.
 * Check drives the run: it first turns the lists into worst-case tile counts by id and the groups
 * into one flat sequence of level entries, then compares the two for play order, language
 * coverage, tile limits and unused lists. After a finding the passes go on with whatever is still
 * usable, so one run can report many. The tests on a single text or answer keep no state and can
 * be called without a catalogue.
 */
#include "game/content/CatalogueRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "engine/render/Utf8.h"
#include "game/content/AnswerShape.h"

namespace zorvic {

using Json = nlohmann::ordered_json;

namespace {

// Members are matched without regard to letter case, as the game's reader does.
const Json* Member(const Json& object, std::string_view name) {
    // Answering null for a non-object lets callers look up a member of any value and handle "wrong
    // type" and "absent" in one branch.
    if (!object.is_object()) return nullptr;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        // The sizes must be compared first, because std::equal is given no end for `name` and
        // would read past it on a longer key.
        const bool same = key.size() == name.size() &&
                          std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                              // std::tolower is undefined for negative values, which a plain char
                              // holding a UTF-8 byte can have, hence the casts.
                              return std::tolower(static_cast<unsigned char>(a)) ==
                                     std::tolower(static_cast<unsigned char>(b));
                          });
        // The first match in document order wins when keys differ in letter case alone. The
        // pointer refers into `object` and lives no longer than that value.
        if (same) return &it.value();
    }
    return nullptr;
}

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

std::string CodePoint(char32_t c) {
    char text[16];
    // Four digits is a minimum width: U+0009 is padded, while U+1F600 prints all five. Even eight
    // digits fit the 16 bytes.
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// Brightness of a #RGB, #RGBA, #RRGGBB or #RRGGBBAA colour, weighted as the
// game's text-colour test weighs it (0 to 255); none when it is not such a colour.
std::optional<double> Brightness(const std::string& colour) {
    if (colour.empty() || colour[0] != '#') return std::nullopt;
    const size_t digits = colour.size() - 1;
    if (digits != 3 && digits != 4 && digits != 6 && digits != 8) return std::nullopt;
    // This test also protects std::stoi below, which would throw on a pair without hex digits.
    if (!std::all_of(colour.begin() + 1, colour.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    const bool shortForm = digits <= 4;
    auto component = [&](int k) {
        // The short form doubles its digit, so "#f80" reads as ff, 88, 00 and gives 76.245 +
        // 149.685 * 136 / 255 + 0, about 156.1.
        const std::string hex = shortForm ? std::string(2, colour[1 + k]) : colour.substr(1 + 2 * k, 2);
        return std::stoi(hex, nullptr, 16) / 255.0;
    };
    // The weights add up to 255, the result for white. Alpha digits pass the length test but have
    // no influence here.
    return 76.245 * component(0) + 149.685 * component(1) + 29.07 * component(2);
}

// Finds, as answers are added, an earlier answer equal to the new one or one
// of the two being the start of the other, in time linear in the characters
// added: every answer and every proper prefix of it is kept as a hash of
// (text, length), and a hit is confirmed by comparing the texts.
class AnswerOverlaps {
public:
    // Start covers both directions: the new answer may be the beginning of the earlier one or the
    // other way round.
    enum class Kind { None, Same, Start };
    struct Found {
        Kind kind = Kind::None;
        // Position of the earlier answer in order of adding; meaningful when kind is not None.
        size_t other = 0;
    };

    // With "AB" stored, adding "ABC" finds "AB" in _whole at k = 2. With "ABC" stored, adding "AB"
    // finds it in _prefixes. One overlap is reported per call, an equal answer before a longer one
    // and a longer one before a shorter.
    Found Add(std::u32string text) {
        const size_t length = text.size();
        _hashes.assign(length + 1, 0);
        // _hashes[k] covers the first k characters, so one pass provides the keys for the whole
        // text and all its prefixes. Key and Lookup read this buffer, so it must be filled before
        // either is used.
        for (size_t k = 0; k < length; ++k) _hashes[k + 1] = Step(_hashes[k], text[k]);
        const size_t self = _texts.size();
        Found found;
        if (const auto same = Lookup(_whole, length, text, length); same) found = {Kind::Same, *same};
        else if (const auto longer = Lookup(_prefixes, length, text, length); longer) found = {Kind::Start, *longer};
        else
            for (size_t k = 1; k < length && found.kind == Kind::None; ++k)
                if (const auto shorter = Lookup(_whole, k, text, k); shorter) found = {Kind::Start, *shorter};
        // Storing comes after the lookups, otherwise the answer would match itself. emplace keeps
        // an existing entry, so a key goes on pointing to the first answer that produced it.
        _whole.emplace(Key(length), self);
        for (size_t k = 1; k < length; ++k) _prefixes.emplace(Key(k), self);
        // Done for overlapping answers too, so that positions here stay equal to the number of
        // earlier Add calls.
        _texts.push_back(std::move(text));
        return found;
    }

private:
    static constexpr uint64_t kModulus = (uint64_t{1} << 61) - 1;
    static constexpr uint64_t kBase = 1000003;

    static uint64_t Step(uint64_t hash, char32_t c) {
        // The product needs about 81 bits, more than a uint64_t holds. Adding 1 makes a character
        // of value 0 change the hash as well.
        const unsigned __int128 product = static_cast<unsigned __int128>(hash) * kBase + static_cast<uint64_t>(c) + 1;
        // 2^61 equals 1 modulo kModulus, so the bits above the lowest 61 can simply be added to
        // them. The sum stays below twice the modulus, which is why one subtraction is enough.
        uint64_t folded = static_cast<uint64_t>(product & kModulus) + static_cast<uint64_t>(product >> 61);
        if (folded >= kModulus) folded -= kModulus;
        return folded;
    }
    // Mixing in the length separates texts of different length whose hashes happen to agree.
    uint64_t Key(size_t length) const { return _hashes[length] ^ (static_cast<uint64_t>(length) * 0x9E3779B97F4A7C15ull); }

    // The answer stored under the key of text's first `length` characters
    // whose own first `length` characters are exactly those.
    std::optional<size_t> Lookup(const std::unordered_map<uint64_t, size_t>& map, size_t length,
                                 const std::u32string& text, size_t compared) const {
        const auto it = map.find(Key(length));
        if (it == map.end()) return std::nullopt;
        const std::u32string& other = _texts[it->second];
        // Equal keys do not prove equal texts, so the characters decide. The size test keeps a
        // shorter stored text from passing for a longer one.
        if (other.size() < compared || other.compare(0, compared, text, 0, compared) != 0) return std::nullopt;
        return it->second;
    }

    std::vector<uint64_t> _hashes;  // of the answer being added, by prefix length
    std::unordered_map<uint64_t, size_t> _whole;     // key of an answer -> first answer with it
    std::unordered_map<uint64_t, size_t> _prefixes;  // key of a proper prefix -> first answer with it
    std::vector<std::u32string> _texts;
};

// What the game's text faces draw, in order: Noto Sans's ranges (which hold
// Comfortaa's letters) with the arrows and mathematical signs of Comfortaa.
constexpr auto kDrawnRanges = std::to_array<std::pair<char32_t, char32_t>>({
    {0x20, 0x7e}, {0xa0, 0x377}, {0x37a, 0x37f}, {0x384, 0x38a}, {0x38c, 0x38c}, {0x38e, 0x3a1},
    {0x3a3, 0x3e1}, {0x3f0, 0x52f}, {0x1ab0, 0x1ac0}, {0x1c80, 0x1c88}, {0x1d00, 0x1df9}, {0x1dfb, 0x1f15},
    {0x1f18, 0x1f1d}, {0x1f20, 0x1f45}, {0x1f48, 0x1f4d}, {0x1f50, 0x1f57}, {0x1f59, 0x1f59}, {0x1f5b, 0x1f5b},
    {0x1f5d, 0x1f5d}, {0x1f5f, 0x1f7d}, {0x1f80, 0x1fb4}, {0x1fb6, 0x1fc4}, {0x1fc6, 0x1fd3}, {0x1fd6, 0x1fdb},
    {0x1fdd, 0x1fef}, {0x1ff2, 0x1ff4}, {0x1ff6, 0x1ffe}, {0x2000, 0x2064}, {0x2066, 0x2071}, {0x2074, 0x208e},
    {0x2090, 0x209c}, {0x20a0, 0x20bf}, {0x20f0, 0x20f0}, {0x2100, 0x215f}, {0x2184, 0x2184}, {0x2189, 0x2189},
    {0x2190, 0x2195}, {0x21a8, 0x21a8}, {0x2202, 0x2202}, {0x2206, 0x2206}, {0x220f, 0x220f}, {0x2211, 0x2212},
    {0x2215, 0x2215}, {0x2219, 0x221a}, {0x221e, 0x221f}, {0x2229, 0x2229}, {0x222b, 0x222b}, {0x2248, 0x2248},
    {0x2260, 0x2261}, {0x2264, 0x2265}, {0x25cc, 0x25cc}, {0x2c60, 0x2c7f}, {0x2de0, 0x2e52}, {0xa640, 0xa69f},
    {0xa700, 0xa7bf}, {0xa7c2, 0xa7ca}, {0xa7f5, 0xa7ff}, {0xa92e, 0xa92e}, {0xab30, 0xab6b}, {0xfb00, 0xfb06},
    {0xfe00, 0xfe00}, {0xfe20, 0xfe2f}, {0xfeff, 0xfeff}, {0xfffc, 0xfffd},
});

// Lists every row limit the shape exceeds, separated by commas, or returns an empty string when it
// fits. A value equal to its limit is accepted.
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

CatalogueRules::CatalogueRules(const Json& document) : _document(document) {}

const Json* CatalogueRules::FindMember(const Json& object, std::string_view name) { return Member(object, name); }

// Decodes first and leaves the character tests to the overload below, so that a message can name
// the offset of a bad byte.
std::optional<std::string> CatalogueRules::TileTextProblem(std::string_view text) {
    size_t badOffset = 0;
    const std::optional<std::u32string> decoded = engine::Utf8::Decode(text, &badOffset);
    if (!decoded) return "is not UTF-8 (bad byte at offset " + std::to_string(badOffset) + ")";
    return TileTextProblem(*decoded);
}

std::optional<std::string> CatalogueRules::TileTextProblem(std::u32string_view text) {
    // The first offending character ends the search, and the order of the tests decides the
    // message when one character fails several of them.
    for (const char32_t c : text) {
        if (engine::Utf8::IsControl(c)) return "holds the control character " + CodePoint(c);
        if (engine::Utf8::BreaksNfc(c)) return "is not in NFC (" + CodePoint(c) + ")";
        if (!ShippedFontsDraw(c)) return "holds " + CodePoint(c) + ", which the game's fonts cannot draw";
    }
    return std::nullopt;
}

bool CatalogueRules::ShippedFontsDraw(char32_t c) {
    // Finds the first range that starts after c, which leaves the range before it as the sole
    // candidate. This relies on kDrawnRanges being sorted and free of overlaps, so a new range
    // must go in at its place. For 0x378 the search stops at {0x37a, 0x37f}, and the range before
    // it ends at 0x377: not drawn.
    const auto after = std::upper_bound(kDrawnRanges.begin(), kDrawnRanges.end(), c,
                                        [](char32_t value, const auto& range) { return value < range.first; });
    // The comparison with begin() must come first: below 0x20 there is no earlier range for
    // std::prev to reach.
    return after != kDrawnRanges.begin() && c <= std::prev(after)->second;
}

namespace {

// The answer's problem and, when it has none, its shape.
std::optional<std::string> CheckAnswer(std::string_view answer, std::optional<AnswerShape>& shape) {
    const std::optional<std::u32string> text = engine::Utf8::Decode(answer);
    // The overload for bytes decodes once more to find the offset, which this call did not ask
    // for.
    if (!text) return CatalogueRules::TileTextProblem(answer);
    if (auto problem = CatalogueRules::TileTextProblem(*text)) return problem;
    // From here on the caller has a shape even if a problem follows; a text that failed above
    // leaves it unset. CheckAnswers relies on that difference.
    shape = AnswerShape::Of(*text);
    if (shape->Joined().empty()) return "has no characters besides spaces and commas";
    if (shape->HasEmptyPiece()) return "has an empty piece";
    return std::nullopt;
}

}  // namespace

// Exceeding the answer row's limits is not a problem here; CheckAnswers reports that separately as
// an editorial fault.
std::optional<std::string> CatalogueRules::AnswerProblem(std::string_view answer) {
    std::optional<AnswerShape> shape;
    return CheckAnswer(answer, shape);
}

std::optional<std::string> CatalogueRules::FirstUnplayableAnswer(const std::vector<std::string>& answers) {
    if (answers.empty()) return "it has no answers";
    for (const std::string& answer : answers)
        if (auto problem = AnswerProblem(answer)) return "answer " + Quote(answer) + " " + *problem;
    return std::nullopt;
}

// Gives the message of the earliest unplayable fault in the order Check found them, passing over
// editorial faults and warnings. It has something to report after Check has run.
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

// Lists and groups must both be collected before the later checks, which read _listPieces and
// _levels. Nothing is cleared at the start, so a second run on the same object would add to the
// faults, levels and totals of the first.
void CatalogueRules::Check() {
    if (!_document.is_object()) {
        Unplayable("the catalogue is not a JSON object");
        return;
    }
    const Json* lists = Member(_document, "lists");
    // A missing array does not end the run. The groups are still read, and every list id they name
    // is then reported as resolving to no list.
    if (lists != nullptr && lists->is_array()) CollectLists(*lists);
    else Unplayable("the catalogue has no \"lists\" array");
    const Json* groups = Member(_document, "levels");
    if (groups != nullptr && groups->is_array()) CollectGroups(*groups);
    else Unplayable("the catalogue has no \"levels\" array of groups");
    if (groups != nullptr && groups->is_array() && groups->empty()) Unplayable("the catalogue has no groups");
    CheckIndices();
    CheckLanguageRuns();
    CheckLevelTiles();
    // Must follow CheckLevelTiles, which fills _usedLists; earlier, every list would look unused.
    ReportUnusedLists();
    _totals.levels = static_cast<int>(_levels.size());
}

void CatalogueRules::CollectLists(const Json& lists) {
    for (size_t i = 0; i < lists.size(); ++i) {
        // An entry that is not an object ends up here too, since Member finds nothing in it.
        const Json* id = Member(lists[i], "id");
        if (id == nullptr || !id->is_string()) {
            Editorial("lists[" + std::to_string(i) + "] has no \"id\"");
            continue;
        }
        const std::string name = "list " + id->get<std::string>();
        if (_listPieces.contains(id->get<std::string>())) {
            Editorial(name + ": duplicate list id (the game only finds the first)");
            // The later list is left out entirely: its answers are neither checked nor counted,
            // and the piece count of the first stays in place.
            continue;
        }
        for (const char* text : {"title", "titleShort"}) {
            const Json* member = Member(lists[i], text);
            if (member == nullptr || !member->is_string()) Editorial(name + " has no \"" + text + "\"");
        }
        const Json* answers = Member(lists[i], "answers");
        int pieces = 0;
        if (answers != nullptr && answers->is_array()) pieces = CheckAnswers(name, *answers);
        else Unplayable(name + " has no \"answers\"");
        // Recorded even with 0 pieces, so that levels naming a list without answers still resolve
        // it and the cause is reported once, at the list.
        _listPieces[id->get<std::string>()] = pieces;
        _totals.lists += 1;
    }
}

// Returns the sum of the answers' worst cases, the number CheckLevelTiles adds decoys to. By
// AnswerShape's rules "THE GAME" counts 3: one for the short word and 4 / 2 = 2 for the other.
int CatalogueRules::CheckAnswers(const std::string& listName, const Json& answers) {
    if (answers.empty()) Unplayable(listName + " has no answers");
    // Each answer is at least one tile: a list longer than a level's tiles
    // can never be laid out, whatever its answers hold.
    if (answers.size() > static_cast<size_t>(kMaxTilesPerLevel)) {
        Unplayable(listName + " has " + std::to_string(answers.size()) + " answers, more than the " +
                   std::to_string(kMaxTilesPerLevel) + " tiles a level can lay out");
        // The answer count stands in for the piece count and is over the limit by itself.
        // Returning here also spares the overlap search a huge list.
        return static_cast<int>(answers.size());
    }
    AnswerOverlaps overlaps;
    std::vector<const std::string*> texts;
    int pieces = 0;
    for (const Json& answer : answers) {
        if (!answer.is_string() || !engine::Utf8::Decode(answer.get_ref<const std::string&>())) {
            // The answer is not quoted, which keeps undecodable bytes out of the message.
            Unplayable(listName + ": an answer is not a UTF-8 text");
            continue;
        }
        const std::string& raw = answer.get_ref<const std::string&>();
        const std::string item = listName + ": answer " + Quote(raw);
        std::optional<AnswerShape> shape;
        if (const auto problem = CheckAnswer(raw, shape)) {
            Unplayable(item + " " + *problem);
            // An answer whose one problem is an empty piece still has characters, so it goes on to
            // the fit, overlap and tile counts. Without a shape or characters there is nothing to
            // measure.
            if (!shape || shape->Joined().empty()) continue;
        }
        if (const std::string problems = RowFitProblems(*shape); !problems.empty())
            Editorial(item + " does not fit the answer row: " + problems);
        // Joined text is compared, so "A,B" and "AB" count as the same answer although they are
        // cut differently.
        const AnswerOverlaps::Found found = overlaps.Add(shape->Joined());
        if (found.kind == AnswerOverlaps::Kind::Same)
            Editorial(item + " appears twice (as " + Quote(*texts[found.other]) + ")");
        else if (found.kind == AnswerOverlaps::Kind::Start)
            // The shorter one completes first, so the longer one may never be rebuilt.
            Editorial(item + " and " + Quote(*texts[found.other]) + ": one answer is the start of the other");
        // Must be pushed once for each overlaps.Add, since found.other is used as an index into
        // this vector. The pointers stay valid as long as the JSON array is not changed.
        texts.push_back(&raw);
        pieces += shape->WorstCasePieces();
        _totals.answers += 1;
        _totals.worstCasePieces += shape->WorstCasePieces();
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
        // Levels of all groups share one vector. Remembering its size lets CheckGroup see just the
        // entries this group appends.
        const size_t firstLevel = _levels.size();
        const Json* levels = Member(groups[g], "levels");
        // A missing or mistyped "levels" needs no message here: nothing is appended, and
        // CheckGroup then reports that the group has no levels.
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
    entry.index = IntMember(level, "index", 0, where);
    // Messages name the level by its own index when it has one and by its position otherwise. The
    // index itself is read under the position, as this name does not exist yet.
    entry.name = Member(level, "index") != nullptr ? "level " + std::to_string(entry.index) : where;
    entry.fakeTileCount = IntMember(level, "fakeTileCount", 0, entry.name);
    if (entry.fakeTileCount < 0) Unplayable(entry.name + ": fakeTileCount is negative");
    const int lives = IntMember(level, "liveCount", 2, entry.name);
    if (lives < 1 || lives > kMaxLives)
        Unplayable(entry.name + ": liveCount must be 1 to " + std::to_string(kMaxLives));
    const Json* lists = Member(level, "lists");
    entry.hasLists = lists != nullptr && lists->is_object();
    // CollectLevelLists looks at fakeTileCount, so the count has to be in the entry before this
    // call.
    if (entry.hasLists) CollectLevelLists(*lists, entry);
    else Unplayable(entry.name + " has no \"lists\"");
    // A negative count has been reported above and must not lower the total.
    _totals.decoyTiles += std::max(entry.fakeTileCount, 0);
    _levels.push_back(std::move(entry));
}

void CatalogueRules::CollectLevelLists(const Json& lists, LevelEntry& entry) {
    for (auto it = lists.begin(); it != lists.end(); ++it) {
        if (!it.value().is_string()) {
            Unplayable(entry.name + ": the list id for " + Quote(it.key()) + " is not a text");
            // The language is not recorded for this level, so CheckLanguageRuns treats it as
            // missing here.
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
    // Languages carried by at least one level of this group. The set gives one message per
    // language, however many levels lack the name.
    std::set<std::string> carried;
    for (size_t k = firstLevel; k < _levels.size(); ++k)
        for (const auto& [language, id] : _levels[k].lists) carried.insert(language);
    const Json* names = Member(group, "name");
    for (const std::string& language : carried) {
        // Language keys are matched exactly, unlike member names: a name under "EN" does not serve
        // "en". An empty name counts as none.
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
    // A missing colour is judged by the default, while one that is not a text becomes "", which
    // Brightness rejects and so gets reported.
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
        // emplace leaves the first holder of an index in place, so every later duplicate is
        // reported against that one.
        const auto [it, inserted] = seen.emplace(entry.index, entry.where);
        if (!inserted) {
            Unplayable("duplicate level index " + std::to_string(entry.index) + " (" + it->second + " and " +
                       entry.where + ")");
            duplicates = true;
        }
    }
    // Skipped after a duplicate, which would push the following levels out of step and repeat the
    // same cause. Indices 0, 1, 3 are reported at position 2, and the search ends there.
    for (size_t i = 0; i < _levels.size() && !duplicates; ++i) {
        if (_levels[i].index != static_cast<int>(i)) {
            // Progress moves to index + 1, so indices must count up in play order.
            Unplayable(_levels[i].where + " has index " + std::to_string(_levels[i].index) + " where " +
                       std::to_string(i) + " was expected (play order)");
            return;
        }
    }
}

// Counts the levels a language covers before its first gap. Present, present, absent, present
// gives 2 playable levels and an editorial fault at the fourth. A language that stops and does not
// come back is no fault.
void CatalogueRules::CheckLanguageRuns() {
    for (const std::string& language : _languages) {
        int played = 0;
        const LevelEntry* gap = nullptr;
        for (const LevelEntry& entry : _levels) {
            // A level without lists was reported when it was collected; counting it as a gap would
            // blame every language for it.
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
            // Added in 64 bits because a decoy count may be as large as INT32_MAX, where an int
            // sum would overflow. Each language is weighed separately against the level's one
            // decoy count.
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

// An absent member quietly yields the fallback. One that is present but unusable, such as 2.5,
// null or 3000000000, is reported and yields it too, so callers can go on with a valid int.
int CatalogueRules::IntMember(const Json& object, const char* member, int fallback, const std::string& item) {
    const Json* value = Member(object, member);
    if (value == nullptr) return fallback;
    // The unsigned case is tested apart because a value above INT64_MAX would turn negative when
    // read as int64_t and could slip through the range test.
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
