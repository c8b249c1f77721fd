/*
 * Checks how Culture picks the current culture and how its list of cultures is laid out. The name
 * comes from LC_ALL, then LANG, with a locale such as fr_FR.UTF-8 turned into fr-FR; names it
 * can't use give en, and an override goes ahead of the environment. Both the override and the
 * environment belong to the whole process, so the fixture clears the one and ScopedEnv limits the
 * other to a scope.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "TempFolder.h"
#include "engine/platform/Culture.h"

namespace {

using engine::Culture;
using platform_tests::ScopedEnv;

class CultureTest : public ::testing::Test {
protected:
    void TearDown() override { Culture::ClearOverride(); }
};

struct LocaleCase {
    std::optional<std::string> lcAll;
    std::optional<std::string> lang;
    const char* name;
    const char* twoLetter;
};

TEST_F(CultureTest, CurrentCultureComesFromTheEnvironment) {
    // LC_ALL set to C gives en although LANG names French: a value there settles the matter, and
    // LANG is asked when LC_ALL is empty or missing.
    const LocaleCase cases[] = {
        {std::nullopt, "fr_FR.UTF-8", "fr-FR", "fr"},
        {std::nullopt, "pt_BR", "pt-BR", "pt"},
        {std::nullopt, "es", "es", "es"},
        {std::nullopt, "de_DE.ISO-8859-15@euro", "de-DE", "de"},
        {"it_IT.UTF-8", "fr_FR.UTF-8", "it-IT", "it"},  // LC_ALL wins
        {"", "it_IT.UTF-8", "it-IT", "it"},             // an empty LC_ALL counts as unset
        {"C", "fr_FR.UTF-8", "en", "en"},
        {std::nullopt, "C.UTF-8", "en", "en"},
        {std::nullopt, "POSIX", "en", "en"},
        {std::nullopt, std::nullopt, "en", "en"},
        {std::nullopt, "../../etc", "en", "en"},
    };
    for (const LocaleCase& c : cases) {
        ScopedEnv lcAll("LC_ALL", c.lcAll);
        ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(Culture::CurrentName(), c.name) << c.lang.value_or("(unset)");
        EXPECT_EQ(Culture::CurrentTwoLetter(), c.twoLetter) << c.lang.value_or("(unset)");
        EXPECT_EQ(Culture::OsLocaleLanguage(), c.twoLetter) << c.lang.value_or("(unset)");
    }
}

TEST_F(CultureTest, OverrideReplacesTheEnvironmentForBothAnswers) {
    ScopedEnv lcAll("LC_ALL", std::nullopt);
    ScopedEnv lang("LANG", "fr_FR.UTF-8");
    Culture::SetOverride("pt-BR");
    EXPECT_EQ(Culture::CurrentName(), "pt-BR");
    EXPECT_EQ(Culture::CurrentTwoLetter(), "pt");
    EXPECT_EQ(Culture::OsLocaleLanguage(), "pt");
    Culture::SetOverride("de");
    EXPECT_EQ(Culture::CurrentName(), "de");
    // Clearing must uncover the environment again, not the pt-BR override set before de.
    Culture::ClearOverride();
    EXPECT_EQ(Culture::CurrentName(), "fr-FR");
}

// A language's cultures form one block that starts with the bare code, so
// a walk over the list can stop at the first name it has already seen.
TEST_F(CultureTest, EachLanguageIsOneBlockStartingWithItsNeutralCulture) {
    const auto& cultures = Culture::AllCultures();
    std::set<std::string> names;
    std::map<std::string, size_t> blockStart;
    for (size_t i = 0; i < cultures.size(); ++i) {
        const engine::CultureInfo& culture = cultures[i];
        EXPECT_TRUE(names.insert(culture.name).second) << "duplicate " << culture.name;
        // Without a hyphen find returns npos and substr keeps the whole name, so the check holds
        // for en as well as for en-US.
        EXPECT_EQ(culture.name.substr(0, culture.name.find('-')), culture.twoLetter);
        if (culture.name == culture.twoLetter) {
            EXPECT_FALSE(blockStart.count(culture.twoLetter)) << culture.name;
            blockStart[culture.twoLetter] = i;
        } else {
            ASSERT_TRUE(blockStart.count(culture.twoLetter)) << culture.name << " before its neutral culture";
            // i - 1 stays in range: at i = 0 blockStart is empty, so the ASSERT above would
            // already have left the test.
            EXPECT_EQ(cultures[i - 1].twoLetter, culture.twoLetter) << culture.name << " outside its block";
        }
    }
    for (const char* name : {"en", "en-US", "en-GB", "fr", "fr-FR", "fr-CA", "fr-BE", "fr-CH", "it", "it-IT",
                             "es", "es-ES", "es-MX", "de", "de-DE", "de-AT", "pt", "pt-BR", "pt-PT"}) {
        EXPECT_TRUE(names.count(name)) << name;
    }
}

}  // namespace
