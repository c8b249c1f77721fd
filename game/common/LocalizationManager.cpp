#include "game/common/LocalizationManager.h"

#include <memory>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/render/Utf8.h"
#include "engine/platform/Storage.h"
#include "game/common/StringExtension.h"

namespace zorvic {
namespace {

constexpr const char* kPlaceholderPattern = "%d|%@|%li|\\[.*?\\]";
constexpr const char* kInlinePlaceholderPattern = "%d|%@";

// One translation file, read on first use and kept; `json` stays null when
// the file is missing or is not a JSON object.
struct TranslationDocument {
    explicit TranslationDocument(std::string name) : fileName(std::move(name)) {}
    std::string fileName;
    bool loaded = false;
    nlohmann::json json;
};

struct Registry {
    LocalizationPlatform platform = LocalizationPlatform::Engine();
    bool registered = false;
    std::unordered_map<std::string, std::shared_ptr<TranslationDocument>> translations;
};

Registry& State() {
    static Registry registry;
    return registry;
}

// Strings that held bytes which are not UTF-8 are dropped, so their keys
// fall back to English instead of showing broken text.
void DropDamagedTexts(nlohmann::json& node) {
    static const std::string kReplacement = engine::Utf8::Encode(engine::Utf8::kReplacement);
    if (!node.is_object()) return;
    for (auto it = node.begin(); it != node.end();) {
        const bool damaged = it.key().find(kReplacement) != std::string::npos ||
                             (it->is_string() && it->get_ref<const std::string&>().find(kReplacement) != std::string::npos);
        if (damaged) {
            it = node.erase(it);
            continue;
        }
        DropDamagedTexts(*it);
        ++it;
    }
}

// The bytes with every malformed UTF-8 sequence replaced by U+FFFD.
std::string RepairUtf8(std::string_view text) {
    std::string repaired;
    repaired.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) engine::Utf8::Append(repaired, engine::Utf8::Next(text, pos));
    return repaired;
}

const nlohmann::json* Load(TranslationDocument& document) {
    if (!document.loaded) {
        document.loaded = true;
        const std::string resource = "Translations/" + document.fileName;
        const std::optional<std::string> text = State().platform.readResource(resource);
        if (!text) {
            engine::Log::Error("LocalizationManager: " + resource + " is missing");
            return nullptr;
        }
        engine::JsonReading<nlohmann::json> reading = engine::ReadJson(*text);
        if (!reading.Ok()) {
            // Keep what can be read: a bad byte or a cut-off file loses only its own texts.
            engine::Log::Error("LocalizationManager: " + resource + ": " + reading.error + " (byte offset " +
                               std::to_string(reading.errorByte) + ")");
            reading = engine::ReadJson(RepairUtf8(*text));
            DropDamagedTexts(reading.value);
        }
        if (!reading.value.is_object())
            engine::Log::Error("LocalizationManager: " + resource + " is not a JSON object");
        else
            document.json = std::move(reading.value);
    }
    return document.json.is_object() ? &document.json : nullptr;
}

// Walks the dotted path; a member that is not a text answers with its JSON.
// None when a component is absent.
std::optional<std::string> Walk(const nlohmann::json& root, const std::string& path) {
    const std::vector<std::string_view> components = StringExtension::Split(path, ".");
    const nlohmann::json* node = &root;
    for (size_t i = 0; i < components.size(); ++i) {
        if (!node->is_object()) {
            engine::Log::Error("LocalizationManager: invalid path " + path);
            return std::string();
        }
        const auto member = node->find(std::string(components[i]));
        if (member == node->end()) return std::nullopt;
        if (i + 1 == components.size()) return member->is_string() ? member->get<std::string>() : member->dump();
        node = &*member;
    }
    return std::string();
}

template <class Function>
void KeepEngineIfEmpty(Function& function, const Function& engineFunction) {
    if (!function) function = engineFunction;
}

}  // namespace

std::string_view ToString(LanguageDebug language) {
    switch (language) {
        case LanguageDebug::en: return "en";
        case LanguageDebug::fr: return "fr";
        case LanguageDebug::it: return "it";
        case LanguageDebug::es: return "es";
        case LanguageDebug::de: return "de";
        case LanguageDebug::pt: return "pt";
    }
    return "en";
}

LocalizationPlatform LocalizationPlatform::Engine() {
    LocalizationPlatform platform;
    platform.readResource = [](const std::string& name) { return engine::Storage::ReadResourceText(name); };
    platform.allCultures = [] { return engine::Culture::AllCultures(); };
    platform.currentTwoLetter = [] { return engine::Culture::CurrentTwoLetter(); };
    platform.osLocaleLanguage = [] { return engine::Culture::OsLocaleLanguage(); };
    return platform;
}

void LocalizationManager::Register() {
    Registry& state = State();
    if (state.registered) return;
    state.registered = true;
    state.translations.clear();
    for (const char* code : {"en", "fr", "it", "es", "de"}) AddNeutralLanguage(code);
    AddSpecificLanguage("pt-BR");
    AddSpecificLanguage("pt-PT");
    AddNeutralLanguage("pt");
}

// Every culture of the language shares the file of its bare code, in the
// runtime's order, up to the first culture that already has its own file
// (so "pt-BR" keeps the Brazilian file).
void LocalizationManager::AddNeutralLanguage(const std::string& code) {
    Registry& state = State();
    auto document = std::make_shared<TranslationDocument>(code);
    for (const engine::CultureInfo& culture : state.platform.allCultures()) {
        if (culture.twoLetter != code) continue;
        if (state.translations.contains(culture.name)) break;
        state.translations.emplace(culture.name, document);
    }
    // The runtime lists the bare code first; keep it even where it does not.
    state.translations.emplace(code, document);
}

void LocalizationManager::AddSpecificLanguage(const std::string& name) {
    State().translations.emplace(name, std::make_shared<TranslationDocument>(name));
}

LocalizationManager::Lookup LocalizationManager::RawText(const std::string& path,
                                                         const std::optional<std::string>& ISOLanguageName,
                                                         std::string& text) {
    Register();
    std::string language = ISOLanguageName.value_or(GetSystemIsoLanguage());
    auto found = State().translations.find(language);
    // A culture without a file of its own reads its language's file ("pt-CH"
    // as "pt"); a language without translations reads English, so the
    // interface matches the English levels played then.
    if (found == State().translations.end()) found = State().translations.find(language.substr(0, language.find('-')));
    if (found == State().translations.end()) {
        language = DEFAULT_ISO_LANGUAGE;
        found = State().translations.find(language);
    }
    if (found == State().translations.end()) return Lookup::LanguageMissing;
    const nlohmann::json* root = Load(*found->second);
    std::optional<std::string> walked = root != nullptr ? Walk(*root, path) : std::nullopt;
    // A text this language lacks (or lost to a broken file) is shown in English.
    if (!walked && language != DEFAULT_ISO_LANGUAGE) {
        const auto english = State().translations.find(std::string(DEFAULT_ISO_LANGUAGE));
        const nlohmann::json* fallback = english != State().translations.end() ? Load(*english->second) : nullptr;
        if (fallback != nullptr) walked = Walk(*fallback, path);
    }
    text = walked.value_or("missing translation");
    return Lookup::Found;
}

std::string LocalizationManager::GetString(const std::string& path, const std::optional<std::string>& ISOLanguageName) {
    std::string text;
    if (RawText(path, ISOLanguageName, text) == Lookup::LanguageMissing) return "language missing";
    return StringExtension::TranslateIosInterpolation(text, kPlaceholderPattern);
}

std::string LocalizationManager::GetUpperString(const std::string& path,
                                                const std::optional<std::string>& ISOLanguageName) {
    return StringExtension::ToUpper(GetString(path, ISOLanguageName));
}

std::string LocalizationManager::GetStringInsideBracketValue(const std::string& path,
                                                             const std::optional<std::string>& ISOLanguageName) {
    std::string text;
    if (RawText(path, ISOLanguageName, text) == Lookup::LanguageMissing) return "language missing";
    const std::string rewritten = StringExtension::TranslateIosInterpolation(text, kInlinePlaceholderPattern);
    const std::vector<std::string_view> pieces = StringExtension::Split(rewritten, "[]");
    return pieces.size() > 1 ? std::string(pieces[1]) : std::string();
}

std::string LocalizationManager::GetSystemIsoLanguage(bool /*withCountry*/) {
    return State().platform.currentTwoLetter();
}

std::string LocalizationManager::GetSystemIsoLanguageWithoutCountry() {
    const std::string language = State().platform.osLocaleLanguage();
    return language.empty() ? std::string(DEFAULT_ISO_LANGUAGE) : language;
}

void LocalizationManager::SetPlatformForTests(LocalizationPlatform platform) {
    const LocalizationPlatform engine = LocalizationPlatform::Engine();
    KeepEngineIfEmpty(platform.readResource, engine.readResource);
    KeepEngineIfEmpty(platform.allCultures, engine.allCultures);
    KeepEngineIfEmpty(platform.currentTwoLetter, engine.currentTwoLetter);
    KeepEngineIfEmpty(platform.osLocaleLanguage, engine.osLocaleLanguage);
    Registry& state = State();
    state.platform = std::move(platform);
    state.registered = false;
    state.translations.clear();
}

void LocalizationManager::ResetForTests() { SetPlatformForTests({}); }

}  // namespace zorvic
