/*
 * Checks text lookup by dotted path and language, with its fallbacks, its log messages and its
 * one-time loading of translation files. The fixture hands the manager a platform made of lambdas
 * that read an in-memory map of files, a list of cultures and two language values. A test changes
 * those members and then calls the static lookup functions, which load a file on first use.
 * Changes to the files therefore have to come before the first lookup that needs them.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "game/common/LocalizationManager.h"

namespace zorvic {
namespace {

// Holds the data that the platform lambdas read through a captured this, so the manager must let
// go of them before the fixture is destroyed.
class LocalizationManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        // Several tests search the recent log lines, so lines from an earlier test must not be
        // there to match.
        engine::Log::ClearLastLines();
        // The last two entries are deliberately unusable: "de" does not parse, and "es" parses but
        // is an array rather than an object. "it" is a listed culture with no entry here.
        files = {
            {"Translations/en", R"json({"common": {"ok": "OK", "coins": "%@ has %d coins and %li gems"},
                                    "tuto": {"two": "Tap [PARIS] then [ROME] (%d)", "plain": "No highlight"},
                                    "count": 3})json"},
            {"Translations/fr", R"json({"common": {"ok": "d'accord \u00e9t\u00e9"}})json"},
            {"Translations/pt", R"json({"common": {"ok": "pt"}})json"},
            {"Translations/pt-BR", R"json({"common": {"ok": "pt-BR"}})json"},
            {"Translations/pt-PT", R"json({"common": {"ok": "pt-PT"}})json"},
            {"Translations/de", "{ not json"},
            {"Translations/es", "[1, 2]"},
        };
        LocalizationPlatform platform;
        platform.readResource = [this](const std::string& name) -> std::optional<std::string> {
            // Counted before the search, so that attempts to read an absent file show up as well.
            ++reads[name];
            const auto found = files.find(name);
            if (found == files.end()) return std::nullopt;
            return found->second;
        };
        // The order matters: pt-AO stands before pt-BR, which has its own file, and pt-CH stands
        // after it. The culture test relies on both positions.
        platform.allCultures = [] {
            return std::vector<engine::CultureInfo>{
                {"de", "de"}, {"en", "en"}, {"en-GB", "en"}, {"en-US", "en"}, {"es", "es"}, {"fr", "fr"},
                {"fr-CA", "fr"}, {"fr-FR", "fr"}, {"it", "it"}, {"pt", "pt"}, {"pt-AO", "pt"}, {"pt-BR", "pt"},
                {"pt-CH", "pt"}, {"pt-PT", "pt"}};
        };
        // Returns the member at call time, so a test can switch language after SetUp has run.
        platform.currentTwoLetter = [this] { return device; };
        platform.osLocaleLanguage = [this] { return osLanguage; };
        LocalizationManager::SetPlatformForTests(platform);
    }
    // Drops the lambdas and whatever was loaded, so the next test begins with nothing read.
    void TearDown() override { LocalizationManager::ResetForTests(); }

    std::map<std::string, std::string> files;
    std::map<std::string, int> reads;
    std::string device = "en";
    std::string osLanguage;
};

TEST_F(LocalizationManagerTest, LooksUpTheDeviceLanguageByDefault) {
    device = "fr";
    EXPECT_EQ(LocalizationManager::GetString("common.ok"), "d'accord \xC3\xA9t\xC3\xA9");
    // Upper-casing covers the accented letters as well, not just ASCII.
    EXPECT_EQ(LocalizationManager::GetUpperString("common.ok"), "D'ACCORD \xC3\x89T\xC3\x89");
    EXPECT_EQ(LocalizationManager::GetString("common.ok", "en"), "OK");
    EXPECT_EQ(LocalizationManager::GetSystemIsoLanguage(true), "fr");
}

TEST_F(LocalizationManagerTest, PlaceholdersAndBrackets) {
    struct Case {
        std::string path;
        std::string text;
        std::string bracket;
    };
    // Placeholders of any style are numbered together from left to right, and a bracketed word
    // takes a number too: [PARIS], [ROME], %d become {0}, {1}, {2}. The bracket lookup returns the
    // first bracket's content, without the brackets. A JSON number is returned as text, and an
    // unknown path gives a fixed message.
    const Case cases[] = {
        {"common.coins", "{0} has {1} coins and {2} gems", ""},
        {"tuto.two", "Tap {0} then {1} ({2})", "PARIS"},
        {"tuto.plain", "No highlight", ""},
        {"count", "3", ""},
        {"common.none", "missing translation", ""},
        {"nothing.ok", "missing translation", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocalizationManager::GetString(c.path, "en"), c.text) << c.path;
        EXPECT_EQ(LocalizationManager::GetStringInsideBracketValue(c.path, "en"), c.bracket) << c.path;
    }
}

TEST_F(LocalizationManagerTest, FailuresAnswerWithoutCrashing) {
    // A language without translations reads English.
    EXPECT_EQ(LocalizationManager::GetString("common.ok", "xx"), "OK");
    // "ja" is not among the cultures either, and the bracket lookup falls back to English just as
    // the plain one does.
    EXPECT_EQ(LocalizationManager::GetStringInsideBracketValue("tuto.two", "ja"), "PARIS");
    struct Case {
        std::string path;
        std::string language;
        std::string text;
        std::string log;
    };
    // A broken or missing file is logged and falls back to English.
    const Case cases[] = {
        {"common.ok.more", "en", "", "invalid path common.ok.more"},
        {"common.ok", "de", "OK", "Translations/de: parse error at line 1"},
        {"common.ok", "es", "OK", "Translations/es is not a JSON object"},
        {"common.ok", "it", "OK", "Translations/it is missing"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the message found was logged by this lookup.
        engine::Log::ClearLastLines();
        EXPECT_EQ(LocalizationManager::GetString(c.path, c.language), c.text) << c.language;
        EXPECT_NE(engine::Log::LastLines().find(c.log), std::string::npos) << engine::Log::LastLines();
    }
    LocalizationManager::GetString("common.ok", "it");
    // The loop has already asked for "it" once. A count of 1 after this further lookup shows that
    // a failed load is remembered and not tried again.
    EXPECT_EQ(reads["Translations/it"], 1);
}

// One bad byte used to blank the whole language.
TEST_F(LocalizationManagerTest, ABadByteLosesOnlyItsOwnText) {
    // The bad byte has 45 bytes before it, hence offset 45 and, counting from one, column 46. One
    // text stands before it and one after it, to show that both survive.
    files["Translations/fr"] = "{\"common\": {\"ok\": \"d'accord\", \"cancel\": \"annu\xFFler\", \"yes\": \"oui\"}}";
    files["Translations/en"] = R"json({"common": {"ok": "OK", "cancel": "Cancel", "yes": "Yes"}})json";
    EXPECT_EQ(LocalizationManager::GetString("common.ok", "fr"), "d'accord");
    EXPECT_NE(engine::Log::LastLines().find("Translations/fr: parse error at line 1, column 46"), std::string::npos)
        << engine::Log::LastLines();
    EXPECT_NE(engine::Log::LastLines().find("(byte offset 45)"), std::string::npos) << engine::Log::LastLines();
    EXPECT_EQ(LocalizationManager::GetString("common.yes", "fr"), "oui");
    // The damaged text is treated as absent, so the English one is used. A path absent from both
    // languages still gives the fixed message.
    EXPECT_EQ(LocalizationManager::GetString("common.cancel", "fr"), "Cancel");
    EXPECT_EQ(LocalizationManager::GetString("common.none", "fr"), "missing translation");
}

TEST_F(LocalizationManagerTest, CulturesShareTheirLanguageFileUpToOneWithItsOwn) {
    struct Case {
        std::string culture;
        std::string text;
    };
    const Case cases[] = {
        {"pt", "pt"},           {"pt-AO", "pt"}, {"pt-BR", "pt-BR"}, {"pt-PT", "pt-PT"},
        {"pt-CH", "pt"},  // listed after pt-BR, which stopped the walk: its language's file
        {"fr-CA", "d'accord \xC3\xA9t\xC3\xA9"}, {"en-US", "OK"},
    };
    EXPECT_TRUE(reads.empty()) << "files load on first use";
    for (const Case& c : cases) EXPECT_EQ(LocalizationManager::GetString("common.ok", c.culture), c.text) << c.culture;
    device = "pt";
    EXPECT_EQ(LocalizationManager::GetString("common.ok"), "pt");
    // With fr-CA above, three French cultures have now been asked for, and the counts show a
    // single read of the shared file. The same holds for pt, pt-AO and pt-CH.
    LocalizationManager::GetString("common.ok", "fr");
    LocalizationManager::GetString("common.ok", "fr-FR");
    EXPECT_EQ(reads["Translations/fr"], 1);
    EXPECT_EQ(reads["Translations/pt"], 1);
}

TEST_F(LocalizationManagerTest, OsLanguageFallsBackToEnglish) {
    EXPECT_EQ(LocalizationManager::GetSystemIsoLanguageWithoutCountry(), "en");
    // Set after a first call, which shows that the value is read again each time. "it" is returned
    // even though it has no translation file.
    osLanguage = "it";
    EXPECT_EQ(LocalizationManager::GetSystemIsoLanguageWithoutCountry(), "it");
}

}  // namespace
}  // namespace zorvic
