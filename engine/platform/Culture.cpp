/*
 * Works out the current language by turning a POSIX locale string into a culture name. A
 * process-wide override, when set, is read in place of the environment; the chosen text then goes
 * through Normalize, and "en" stands in when that refuses it. The result is not cached, so a new
 * override shows on the next call. The culture table is built once and is not consulted here: a
 * well-formed name that it lacks still passes.
 */
#include "engine/platform/Culture.h"

#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

constexpr const char* kDefaultCulture = "en";

// An override that holds an empty string still counts as set: the environment is skipped and
// CurrentName falls back to "en". ClearOverride brings the environment back.
std::optional<std::string>& Override() {
    static std::optional<std::string> value;
    return value;
}

bool AllLetters(std::string_view text) {
    for (char c : text) {
        // The cast matters: the cctype functions are undefined for negative values, which a plain
        // char can hold for non-ASCII bytes.
        if (!std::isalpha(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool AllAlphanumeric(std::string_view text) {
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string Cased(std::string_view text, int (*convert)(int)) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(convert(static_cast<unsigned char>(c)));
    return out;
}

// POSIX lookup order: the first of LC_ALL and LANG that is set and not empty.
std::string EnvironmentLocale() {
    // The first non-empty variable wins even if Normalize later refuses it: LC_ALL=C hides
    // LANG=fr_FR.UTF-8, and the culture becomes "en".
    for (const char* variable : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') return value;
    }
    return "";
}

// Without a '-', find returns npos and substr keeps the whole name: "fr-FR" gives "fr", "de" stays
// "de".
std::string LanguageOf(const std::string& cultureName) { return cultureName.substr(0, cultureName.find('-')); }

}  // namespace

std::optional<std::string> Culture::Normalize(std::string_view localeName) {
    // "language[_territory][.codeset][@modifier]"; only language and territory matter.
    const std::string_view base = localeName.substr(0, localeName.find_first_of(".@"));
    const size_t separator = base.find_first_of("_-");
    const std::string_view language = base.substr(0, separator);
    const std::string_view region = (separator == std::string_view::npos) ? "" : base.substr(separator + 1);
    if (language.size() < 2 || language.size() > 3 || !AllLetters(language)) return std::nullopt;
    // A separator demands a region, so "fr_" is refused while "fr" passes. Digits are allowed for
    // names such as "es-419"; a longer tail such as "Hant_TW" is refused.
    if (separator != std::string_view::npos && (region.size() < 2 || region.size() > 3 || !AllAlphanumeric(region)))
        return std::nullopt;
    std::string name = Cased(language, std::tolower);
    if (!region.empty()) name += "-" + Cased(region, std::toupper);
    return name;
}

std::string Culture::CurrentName() {
    const std::string source = Override() ? *Override() : EnvironmentLocale();
    return Normalize(source).value_or(kDefaultCulture);
}

std::string Culture::CurrentTwoLetter() { return LanguageOf(CurrentName()); }

// The desktop has one locale source, so the system language and the
// runtime culture agree; on a phone the two can differ.
std::string Culture::OsLocaleLanguage() { return CurrentTwoLetter(); }

void Culture::SetOverride(const std::string& cultureName) { Override() = cultureName; }

void Culture::ClearOverride() { Override().reset(); }

const std::vector<CultureInfo>& Culture::AllCultures() {
    // Sorted by name, so each neutral culture precedes its regional ones.
    static const char* const kNames[] = {
        "ar", "ar-AE", "ar-DZ", "ar-EG", "ar-MA", "ar-SA", "ar-TN",
        "cs", "cs-CZ", "da", "da-DK",
        "de", "de-AT", "de-BE", "de-CH", "de-DE", "de-LI", "de-LU",
        "el", "el-GR",
        "en", "en-AU", "en-CA", "en-GB", "en-IE", "en-IN", "en-MT", "en-NZ", "en-PH", "en-SG", "en-US", "en-ZA",
        "es", "es-AR", "es-BO", "es-CL", "es-CO", "es-CR", "es-DO", "es-EC", "es-ES", "es-GT", "es-HN", "es-MX",
        "es-NI", "es-PA", "es-PE", "es-PR", "es-PY", "es-SV", "es-US", "es-UY", "es-VE",
        "fi", "fi-FI",
        "fr", "fr-BE", "fr-CA", "fr-CH", "fr-CI", "fr-CM", "fr-FR", "fr-LU", "fr-MA", "fr-MC", "fr-SN", "fr-TN",
        "he", "he-IL", "hi", "hi-IN", "hu", "hu-HU", "id", "id-ID",
        "it", "it-CH", "it-IT", "it-SM",
        "ja", "ja-JP", "ko", "ko-KR", "ms", "ms-MY", "nb", "nb-NO", "nl", "nl-BE", "nl-NL",
        "pl", "pl-PL",
        "pt", "pt-AO", "pt-BR", "pt-CH", "pt-CV", "pt-LU", "pt-MZ", "pt-PT",
        "ro", "ro-RO", "ru", "ru-RU", "sv", "sv-FI", "sv-SE", "th", "th-TH", "tr", "tr-TR",
        "uk", "uk-UA", "vi", "vi-VN", "zh", "zh-CN", "zh-HK", "zh-SG", "zh-TW",
    };
    // Built on the first call and kept, so the returned reference stays valid between calls.
    // kNames is static, which lets the lambda read it without a capture.
    static const std::vector<CultureInfo> cultures = [] {
        std::vector<CultureInfo> list;
        for (const char* name : kNames) list.push_back({name, LanguageOf(name)});
        return list;
    }();
    return cultures;
}

}  // namespace engine
