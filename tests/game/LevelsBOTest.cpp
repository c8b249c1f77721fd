/*
 * Checks the parsing of a level catalogue and the questions asked of it: which groups and levels a
 * language can play, and which word list belongs to a level. The fixture parses one JSON catalogue
 * before each of its tests, and its odd entries (mixed-case names, repeated ids, lists that are
 * referred to but absent) drive the expected results. Initialization has to run before LastGroup
 * and LastIndexForLocalization are read, while the other lookups take a language code directly.
 * Two tests outside the fixture feed Parse small documents for errors and defaults.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/content/LevelsBO.h"
#include "game/common/LocalizationManager.h"

namespace zorvic {
namespace {

// Groups 0 and 1 carry "fr" up to levels 1 and 4; group 2 does not;
// group 3 repeats index 3; member names vary in case on purpose.
constexpr const char* kCatalogue = R"({
  "levels": [
    {"id": "G0", "freeCoinCount": 30, "theme": {"backgroundColor": "#ff0000"},
     "name": {"en": "Animals", "pt-BR": "Animais"},
     "levels": [
       {"index": 0, "lists": {"en": "L0en", "fr": "L0fr"}, "fakeTileCount": 4, "liveCount": 3},
       {"index": 1, "lists": {"en": "L1en", "fr": "L1fr"}},
       {"index": 2, "lists": {"en": "L2en"}}]},
    {"ID": "G1", "Theme": {"BackgroundColor": "nonsense"}, "unknown": [1, 2],
     "Levels": [
       {"Index": 3, "Lists": {"en": "L3en", "fr": "L3fr"}},
       {"index": 4, "lists": {"en": "L4en", "fr": "L4fr"}},
       {"index": 5, "lists": {"en": "L5en"}}]},
    {"id": "G2", "levels": [
       {"index": 6, "lists": {"en": "L6en"}},
       {"index": 7, "lists": {"pt-BR": "L7pt"}}]},
    {"id": "G3", "levels": [{"index": 3, "lists": {"en": "duplicate"}}]}
  ],
  "lists": [
    {"id": "L0fr", "title": "Fruits", "titleShort": "Fruits", "answers": ["POMME", "POIRE"], "language": "fr"},
    {"id": "L0fr", "title": "Second", "answers": []},
    {"id": "L1fr", "answers": ["CHAT"]},
    {"id": "L4fr", "answers": ["LOUP"]},
    {"id": "L7pt", "answers": ["GATO"]}
  ]
})";

// Gives each test its own freshly parsed catalogue, so one test's Initialization cannot affect
// another.
class LevelsBOTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        std::string error;
        auto parsed = LevelsBO::Parse(kCatalogue, &error);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on an
        // empty catalogue.
        ASSERT_TRUE(parsed) << error;
        catalogue = std::move(*parsed);
    }
    // The manager's state is global and one test replaces its platform, so it is reset after each
    // test.
    void TearDown() override { LocalizationManager::ResetForTests(); }

    LevelsBO catalogue;
};

TEST_F(LevelsBOTest, ReadsMembersIgnoringCaseAndKeepsDefaults) {
    ASSERT_EQ(catalogue.levels().size(), 4u);
    const GroupeLevelsBO& g0 = catalogue.levels()[0];
    const GroupeLevelsBO& g1 = catalogue.levels()[1];
    EXPECT_EQ(g0.freeCoinCount, 30);
    // G1 has no freeCoinCount, so it shows the default of 50, where G0 gives 30.
    EXPECT_EQ(g1.freeCoinCount, 50);
    // Written as "ID" in the document; "Levels", "Index" and "Lists" below are matched the same
    // way.
    EXPECT_EQ(g1.id, "G1");
    ASSERT_EQ(g1.levels.size(), 3u);
    EXPECT_EQ(g1.levels[0].index, 3);
    EXPECT_EQ(g1.levels[0].ListForLocalyzation("fr"), "L3fr");
    EXPECT_EQ(g0.levels[0].fakeTileCount, 4);
    EXPECT_EQ(g0.levels[0].liveCount, 3);
    // Level 1 names neither a live count nor a coin reward, so both defaults show here.
    EXPECT_EQ(g0.levels[1].liveCount, 2);
    EXPECT_EQ(g0.levels[1].coinReward, 50);
    EXPECT_EQ(catalogue.lists()[0].answers, (std::vector<std::string>{"POMME", "POIRE"}));

    EXPECT_EQ(g0.theme->Color(), engine::Color(1, 0, 0, 1));
    // A colour text that cannot be read gives the clear colour and does not make the parse fail.
    EXPECT_EQ(g1.theme->Color(), engine::Color::Clear());
    // A group without a theme has none at all, which differs from a theme holding the default
    // colour on the next line.
    EXPECT_FALSE(catalogue.levels()[2].theme.has_value());
    EXPECT_EQ(ThemeLevelBO{}.backgroundColor, "#fea100");
}

TEST_F(LevelsBOTest, LastPlayableGroupAndLevelPerLanguage) {
    struct Case {
        std::string code;
        // One past the last playable group, as GetLastGroupIndex returns it: 2 means groups 0 and
        // 1, and 0 means none.
        int groupCount;
        std::string lastGroupId;
        int lastIndex;
    };
    // For "fr" the last group is G1, and its level 5 has English alone, so the last index is 4.
    // For "en" it is G3, whose single level repeats index 3, so the result is 3 although level 7
    // exists elsewhere.
    const Case cases[] = {
        {"fr", 2, "G1", 4},
        {"en", 4, "G3", 3},
        {"de", 0, "A4ADFC01-3006-4B03-BBC8-F1CA770DD407", 0},  // an empty default group
        {"pt", 0, "A4ADFC01-3006-4B03-BBC8-F1CA770DD407", 0},  // no partial matching here
    };
    for (const Case& c : cases) {
        EXPECT_EQ(catalogue.GetLastGroupIndex(c.code), c.groupCount) << c.code;
        // The same catalogue is initialised again for each code, so each call must replace what
        // the previous one chose.
        catalogue.Initialization(c.code);
        EXPECT_EQ(catalogue.LastGroup().id, c.lastGroupId) << c.code;
        EXPECT_EQ(catalogue.LastIndexForLocalization(), c.lastIndex) << c.code;
    }
    // The catalogue is still initialised for "pt", the last case, so this looks at the default
    // group.
    EXPECT_TRUE(catalogue.LastGroup().levels.empty());
    EXPECT_FALSE(catalogue.LastGroup().theme.has_value());
}

TEST_F(LevelsBOTest, LevelIndexLookups) {
    struct Case {
        int index;
        int groupIndex;       // GetGroupIndexFromLevelIndex, unclamped
        std::string groupId;  // GetGroupFromLevelIndex, clamped; "" for none
        bool hasLevel;
        std::string listId;  // "" for none
    };
    // The clamp works at the low end alone: -5 is looked up as level 0 and gives G0, while 99
    // gives no group. Level 3 does name a list, "L3fr", but the catalogue holds no list with that
    // id, so the result is null just as for a level without "fr".
    const Case cases[] = {
        {0, 0, "G0", true, "L0fr"},  // the first of two lists with that id
        {1, 0, "G0", true, "L1fr"},
        {2, 0, "G0", true, ""},      // no "fr" list for this level
        {3, 1, "G1", true, ""},      // in two groups: the earlier one; its "fr" list is absent
        {4, 1, "G1", true, "L4fr"},
        {-5, -1, "G0", false, ""},   // group of level 0, but no level -5
        {99, -1, "", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(catalogue.GetGroupIndexFromLevelIndex(c.index), c.groupIndex) << c.index;
        const GroupeLevelsBO* group = catalogue.GetGroupFromLevelIndex(c.index);
        EXPECT_EQ(group ? group->id : "", c.groupId) << c.index;
        const auto [level, list] = catalogue.GetListAndLevelFromIndexLevel(c.index, "fr");
        EXPECT_EQ(level != nullptr, c.hasLevel) << c.index;
        // The level is null for -5 and 99, so its index can be compared only when one was found.
        if (level) {
            EXPECT_EQ(level->index, c.index);
        }
        EXPECT_EQ(list ? list->id : "", c.listId) << c.index;
        // Compares pointers: both lookups must return the very same list, or both null.
        EXPECT_EQ(catalogue.GetListFromIndexLevel(c.index, "fr"), list) << c.index;
    }
    EXPECT_EQ(catalogue.GetListFromID("L0fr")->title, "Fruits");
    // Ids are matched with their case, unlike the member names of the document.
    EXPECT_EQ(catalogue.GetListFromID("l0fr"), nullptr);
}

TEST_F(LevelsBOTest, PartialLanguageMatching) {
    // Level 7, whose single list is for "pt-BR".
    const LevelBO& ptOnly = catalogue.levels()[2].levels[1];
    EXPECT_EQ(ptOnly.ListForLocalyzation("pt"), "L7pt");
    EXPECT_EQ(catalogue.GetListFromIndexLevel(7, "pt")->answers[0], "GATO");
    // A level that has lists, but none for the language, answers nullopt; one with no lists at all
    // answers an empty string, as a later test shows.
    EXPECT_EQ(ptOnly.ListForLocalyzation("fr"), std::nullopt);

    GroupeLevelsBO startsPtBr;
    startsPtBr.levels.push_back(ptOnly);
    // A group needs the exact code, though its level would answer "pt" from "pt-BR". This is why
    // "pt" has no playable group in the table above.
    EXPECT_FALSE(startsPtBr.HasListForLocalization("pt"));
    EXPECT_TRUE(startsPtBr.HasListForLocalization("pt-BR"));

    const GroupeLevelsBO& g0 = catalogue.levels()[0];
    EXPECT_EQ(g0.NameForLocalyzation("en"), "Animals");
    // Names ignore the case of the code, and below they also accept "pt" for "pt-BR".
    EXPECT_EQ(g0.NameForLocalyzation("EN"), "Animals");
    EXPECT_EQ(g0.NameForLocalyzation("pt"), "Animais");
    EXPECT_EQ(g0.NameForLocalyzation("de"), std::nullopt);
}

TEST_F(LevelsBOTest, LevelsWithoutListsNeitherCrashNorResetProgress) {
    GroupeLevelsBO group;
    LevelBO level;
    // The lists are optional, so emplace creates the map; the same level object is then changed
    // and copied into the group three times.
    level.lists.emplace(std::vector<LanguageMap::Entry>{{"fr", "A"}});
    level.index = 10;
    group.levels.push_back(level);
    level.index = 11;
    group.levels.push_back(level);
    // Leaves the level with no map at all, which is not the same as an empty one.
    level.lists.reset();
    level.index = 12;
    group.levels.push_back(level);
    // The search passes over level 12, which has no lists, and settles on 11 without falling back
    // to 0.
    EXPECT_EQ(group.LastIndexLevelForLocalization("fr"), 11);
    EXPECT_EQ(group.levels[2].ListForLocalyzation("fr"), "");

    // Leaves level 12 alone in the group, so nothing is playable and the index is 0, as for an
    // empty group.
    group.levels.erase(group.levels.begin(), group.levels.begin() + 2);
    EXPECT_EQ(group.LastIndexLevelForLocalization("fr"), 0);
    EXPECT_FALSE(group.HasListForLocalization("fr"));
    EXPECT_EQ(GroupeLevelsBO{}.LastIndexLevelForLocalization("fr"), 0);

    group.levels[0].lists.emplace(std::vector<LanguageMap::Entry>{{"fr", "A"}});
    // This level does have a "fr" list, yet the result never drops below 0.
    group.levels[0].index = -3;
    EXPECT_EQ(group.LastIndexLevelForLocalization("fr"), 0);
}

TEST_F(LevelsBOTest, LookupsWithoutCodeUseTheDeviceLanguage) {
    LocalizationPlatform platform;
    // Stands in for the device's language, so the calls without a code must give the same results
    // as "fr" does elsewhere.
    platform.osLocaleLanguage = [] { return std::string("fr"); };
    LocalizationManager::SetPlatformForTests(platform);
    EXPECT_EQ(catalogue.GetLastGroupIndex(), 2);
    EXPECT_EQ(catalogue.GetListFromIndexLevel(4)->id, "L4fr");
    catalogue.Initialization();
    EXPECT_EQ(catalogue.LastIndexForLocalization(), 4);
}

TEST(LevelsBOParse, BadDocumentsAreRefusedWithAMessage) {
    struct Case {
        std::string text;
        // Matched as a substring, so some rows check just the path to the faulty member and leave
        // the wording free.
        std::string message;  // part of the error
    };
    // Whole numbers are refused as text, with a fraction, or when too large: 3000000000 is above
    // 2147483647, the limit of a signed 32-bit integer. One bad member deep inside refuses the
    // whole document.
    const Case cases[] = {
        {"", "not valid JSON"},
        {"{\"levels\": [", "not valid JSON"},
        {"null", "expected an object"},
        {"[1, 2]", "expected an object"},
        {R"({"levels": 5})", "levels: expected an array"},
        {R"({"levels": [3]})", "levels[0]: expected an object"},
        {R"({"levels": [{"levels": [{"index": "x"}]}]})", "levels[0].levels[0].index: expected a whole number"},
        {R"({"levels": [{"levels": [{"index": 2.5}]}]})", "levels[0].levels[0].index"},
        {R"({"levels": [{"levels": [{"index": 3000000000}]}]})", "levels[0].levels[0].index"},
        {R"({"levels": [{"theme": "red"}]})", "levels[0].theme: expected an object"},
        {R"({"levels": [{"name": {"en": 1}}]})", "levels[0].name"},
        {R"({"levels": [{"levels": [{"lists": ["a"]}]}]})", "levels[0].levels[0].lists"},
        {R"({"lists": [{"answers": ["A", 1]}]})", "lists[0].answers"},
        {R"({"lists": [{"title": false}]})", "lists[0].title: expected a string"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LevelsBO::Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
    }
    // The error pointer may be null, even when the parse fails.
    EXPECT_FALSE(LevelsBO::Parse("{", nullptr));
}

TEST(LevelsBOParse, NullAndAbsentMembersKeepDefaults) {
    // A null member counts as absent, and 1.0 is accepted as a whole number because it has no
    // fraction.
    const auto catalogue = LevelsBO::Parse(R"({"levels": [{"freeCoinCount": null, "levels": [{"index": 1.0}]}]})",
                                           nullptr);
    ASSERT_TRUE(catalogue);
    EXPECT_EQ(catalogue->levels()[0].freeCoinCount, 50);
    EXPECT_EQ(catalogue->levels()[0].levels[0].index, 1);
    EXPECT_FALSE(catalogue->levels()[0].levels[0].lists.has_value());
    // An empty object is a valid catalogue without levels, unlike the empty text refused above.
    EXPECT_TRUE(LevelsBO::Parse("{}", nullptr)->levels().empty());
}

}  // namespace
}  // namespace zorvic
