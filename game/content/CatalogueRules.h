#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zorvic {

// One thing wrong with a catalogue. `Unplayable` faults make the game refuse
// the whole catalogue (a level that cannot start, be completed or be laid
// out, a count that would exhaust memory); `Editorial` ones fail
// validate-content but the game can still play; warnings only inform.
struct CatalogueFault {
    enum class Kind { Unplayable, Editorial, Warning };
    Kind kind;
    std::string message;
};

// The rules a level catalogue must follow, shared by the game (before it uses
// a shipped, cached or downloaded catalogue) and by validate-content: its
// shape, the play order of the level indices, bounded counts, that every
// language plays an unbroken run of levels, and that every answer can be cut,
// laid out and rebuilt.
class CatalogueRules {
public:
    // The answer row is about 1000 layout units wide and a tile takes about 45
    // units per character, edge to edge: 22 characters fill it. More than 6
    // tiles, or a single piece over 12 characters (540 units), no longer leave
    // the row and the grid readable on a phone.
    static constexpr int kMaxAnswerCharacters = 22;
    static constexpr int kMaxAnswerPieces = 6;
    static constexpr int kMaxPieceCharacters = 12;
    // Pieces plus decoys of one level: beyond this the grid shrinks its tiles below reading size.
    // On the 1080 x 1920 reference, 59 tiles (every word cut in twos) still fill only 7 rows of
    // full-size tiles, so the late levels can grow to 10-12 answers with 13-14 decoys.
    static constexpr int kMaxTilesPerLevel = 60;
    // Lives of a level and coins of a group: one heart each on screen, and a payout.
    static constexpr int kMaxLives = 10;
    static constexpr int kMaxGroupCoins = 1000000;
    // Weighted brightness above which the game writes dark text on a colour.
    static constexpr double kMaxBrightnessForWhiteText = 180.0;

    struct Totals {
        std::map<std::string, int> playableLevels;  // per language: the levels it can play in a row
        int levels = 0;
        int lists = 0;
        int answers = 0;
        int worstCasePieces = 0;
        long long decoyTiles = 0;  // sum of the levels' fakeTileCount
    };

    // Names the rules a text was checked against: bump it with any rule
    // change, so a text remembered as checked is checked again.
    static constexpr int kVersion = 1;

    explicit CatalogueRules(const nlohmann::ordered_json& document);

    void Check();

    const std::vector<CatalogueFault>& Faults() const { return _faults; }
    // The first fault that makes the catalogue unplayable; none when it can be played.
    std::optional<std::string> FirstUnplayable() const;
    const Totals& GetTotals() const { return _totals; }
    // Every language a level names a list for.
    const std::set<std::string>& Languages() const { return _languages; }
    // Languages that have at least one level with decoys, so they need a decoy file.
    const std::set<std::string>& LanguagesWithDecoys() const { return _languagesWithDecoys; }

    // Why a text cannot be shown on a tile (an answer or a decoy): not UTF-8,
    // a control character, not in NFC (a decomposed "E" and accent would
    // cut into a tile that starts with a bare accent), or a character the
    // shipped fonts cannot draw (an emoji would show as a box); none when it can.
    static std::optional<std::string> TileTextProblem(std::string_view text);
    static std::optional<std::string> TileTextProblem(std::u32string_view text);
    // A character the game's text faces (Comfortaa, then Noto Sans) draw.
    // A table, so workers and tools can ask without opening a font.
    static bool ShippedFontsDraw(char32_t c);

    // Why an answer makes a game that can never be won (a text no tile can
    // show, nothing to rebuild, an empty piece); none when it can be played.
    static std::optional<std::string> AnswerProblem(std::string_view answer);
    // The first such answer of a word list, named, e.g. for a tournament's list.
    static std::optional<std::string> FirstUnplayableAnswer(const std::vector<std::string>& answers);

    // A member of a JSON object, its name matched without regard to letter case as the game
    // reads the catalogue; null when absent or when `object` is not an object.
    static const nlohmann::ordered_json* FindMember(const nlohmann::ordered_json& object, std::string_view name);

private:
    struct LevelEntry {
        std::string name;   // "level 12", or where it sits when it has no index
        std::string where;  // "group 1, level 2"
        int index = 0;
        int fakeTileCount = 0;
        bool hasLists = false;
        std::map<std::string, std::string> lists;  // language -> list id
    };

    void Unplayable(std::string message);
    void Editorial(std::string message);
    void CollectLists(const nlohmann::ordered_json& lists);
    int CheckAnswers(const std::string& listName, const nlohmann::ordered_json& answers);
    void CollectGroups(const nlohmann::ordered_json& groups);
    void CollectLevel(const nlohmann::ordered_json& level, const std::string& where);
    void CollectLevelLists(const nlohmann::ordered_json& lists, LevelEntry& entry);
    void CheckGroup(const nlohmann::ordered_json& group, const std::string& name, size_t firstLevel);
    void CheckTheme(const nlohmann::ordered_json& group, const std::string& name);
    void CheckIndices();
    void CheckLanguageRuns();
    void CheckLevelTiles();
    void ReportUnusedLists();

    int IntMember(const nlohmann::ordered_json& object, const char* member, int fallback, const std::string& item);

    const nlohmann::ordered_json& _document;
    std::vector<CatalogueFault> _faults;
    Totals _totals;
    std::map<std::string, int> _listPieces;  // list id -> worst-case pieces of its answers
    std::set<std::string> _usedLists;
    std::vector<LevelEntry> _levels;  // in play order
    std::set<std::string> _languages;
    std::set<std::string> _languagesWithDecoys;
};

}  // namespace zorvic
