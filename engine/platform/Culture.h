#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct CultureInfo {
    std::string name;       // "fr", "fr-FR", "pt-BR"
    std::string twoLetter;  // "fr", "pt"
};

// The device language. The current culture comes from --lang, else
// LC_ALL / LANG; the OS locale language is what the system reports
// ("en" when none).
class Culture {
public:
    // Two-letter code of the runtime's current culture ("en" when unknown).
    static std::string CurrentTwoLetter();
    // Full current culture name ("fr-FR", or "fr").
    static std::string CurrentName();
    // Language of the operating system's default locale; "en" when none.
    static std::string OsLocaleLanguage();
    // Every culture the runtime knows; a language's neutral culture (its bare
    // code) comes before its regional ones.
    static const std::vector<CultureInfo>& AllCultures();
    // --lang, or a test: replaces the environment for both answers.
    static void SetOverride(const std::string& cultureName);
    static void ClearOverride();
    // A locale or culture name ("fr_FR.UTF-8", "pt-br", "de") as a culture
    // name ("fr-FR", "pt-BR", "de"); none for "C", "POSIX", empty or malformed.
    static std::optional<std::string> Normalize(std::string_view localeName);
};

}  // namespace engine
