#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Culture.h"
#include "game/common/AInGameSingleton.h"

namespace zorvic {

// Two-letter codes of the languages the debug menu can switch to.
enum class LanguageDebug { en = 0, fr = 1, it = 2, es = 3, de = 4, pt = 5 };
std::string_view ToString(LanguageDebug language);

// What the translations are read from; tests replace the engine's.
struct LocalizationPlatform {
    // Text resource by name ("Translations/fr"); none when absent.
    std::function<std::optional<std::string>(const std::string&)> readResource;
    std::function<std::vector<engine::CultureInfo>()> allCultures;
    std::function<std::string()> currentTwoLetter;
    std::function<std::string()> osLocaleLanguage;

    static LocalizationPlatform Engine();
};

// Translated texts by dotted path ("common.ok"), one JSON file per language
// under "Translations/", each read the first time its language is asked for.
// Placeholders ("%d", "%@", "%li", "[word]") come back numbered "{0}", "{1}"...
class LocalizationManager : public AInGameSingleton<LocalizationManager> {
public:
    static constexpr std::string_view DEFAULT_ISO_LANGUAGE = "en";

    // Builds the language table; lookups do it on first use.
    static void Register();

    // `ISOLanguageName` none means the device language. A culture outside
    // the table reads its language's file, a language outside it English
    // ("language missing" only when not even English is there); an absent
    // path answers "missing translation"; a broken file or a path that runs
    // into a text early is logged and answers the empty text.
    static std::string GetString(const std::string& path, const std::optional<std::string>& ISOLanguageName = {});
    static std::string GetUpperString(const std::string& path,
                                      const std::optional<std::string>& ISOLanguageName = {});
    // The word inside the text's first brackets; empty without brackets.
    static std::string GetStringInsideBracketValue(const std::string& path,
                                                   const std::optional<std::string>& ISOLanguageName = {});

    // The runtime culture's two-letter code; the flag changes nothing.
    static std::string GetSystemIsoLanguage(bool withCountry = false);
    // The operating system locale's language; "en" when it reports none.
    static std::string GetSystemIsoLanguageWithoutCountry();

    // Replaces the platform (members left empty keep the engine's) and
    // empties the table, which the next lookup builds again.
    static void SetPlatformForTests(LocalizationPlatform platform);
    static void ResetForTests();

protected:
    // Translations can be looked up as soon as the service exists.
    void OnInstanceCreated() override { Register(); }
    const char* TypeName() const override { return "LocalizationManager"; }

private:
    enum class Lookup { Found, LanguageMissing };

    static Lookup RawText(const std::string& path, const std::optional<std::string>& ISOLanguageName,
                          std::string& text);
    static void AddNeutralLanguage(const std::string& code);
    static void AddSpecificLanguage(const std::string& name);
};

}  // namespace zorvic
