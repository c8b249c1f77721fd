// A translation file as the LocalizationManager loads it, looked up by the
// paths the game asks for and by every path the file itself holds.
// links: zorvic_game_parsers
#include <nlohmann/json.hpp>

#include "fuzz/Harness.h"
#include "game/common/LocalizationManager.h"

using namespace zorvic;

namespace {
// Adds the dotted path of each member, a parent before its children, so {"a":{"b":1}} gives "a"
// and then "a.b". Objects are entered at depths 0 to 4, which limits a path to five keys.
void CollectPaths(const nlohmann::json& node, const std::string& prefix, int depth, std::vector<std::string>& paths) {
    if (!node.is_object() || depth > 4) return;
    for (const auto& [key, value] : node.items()) {
        // Tested before each push at each level of the recursion, so the list ends at 64 entries.
        // The caller starts it with five paths, which leaves room for 59 from the file.
        if (paths.size() >= 64) return;
        const std::string path = prefix.empty() ? key : prefix + "." + key;
        paths.push_back(path);
        CollectPaths(value, path, depth + 1, paths);
    }
}
}  // namespace

ZORVIC_FUZZ_HARNESS(Translations, "translations") {
    const std::string text(fuzz::Text(data, size));
    LocalizationPlatform platform;
    platform.readResource = [&text](const std::string& name) -> std::optional<std::string> {
        if (name == "Translations/en" || name == "Translations/fr") return text;
        return std::nullopt;
    };
    platform.allCultures = [] {
        return std::vector<engine::CultureInfo>{{"en", "en"}, {"fr", "fr"}, {"fr-FR", "fr"}};
    };
    platform.currentTwoLetter = [] { return std::string("fr"); };
    platform.osLocaleLanguage = [] { return std::string("fr"); };
    LocalizationManager::SetPlatformForTests(platform);

    std::vector<std::string> paths = {"common.ok", "", ".", "a..b", "home.play"};
    // With exceptions turned off, malformed text gives a discarded value. That is not an object,
    // so only the fixed paths are looked up then.
    CollectPaths(nlohmann::json::parse(text, nullptr, false), "", 0, paths);
    for (const std::string& path : paths) {
        (void)LocalizationManager::GetString(path);
        (void)LocalizationManager::GetUpperString(path, "en");
        (void)LocalizationManager::GetStringInsideBracketValue(path, "fr");
    }
    // The platform's reader holds a reference to text, so it has to be replaced before text goes
    // out of scope.
    LocalizationManager::ResetForTests();
}
