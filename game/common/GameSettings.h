#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace zorvic {

// Addresses, keys and switches of this build: assets/settings.json, with
// the members of <data dir>/settings.json and then of --config replacing
// the shipped ones. Nothing of this is compiled in.
class GameSettings {
public:
    // Loads and merges; a missing or broken file is logged and skipped.
    static void Load(const std::optional<std::string>& configFile);
    // Replaces everything (tests).
    static void SetForTests(nlohmann::json values);
    static const nlohmann::json& Values();

    static std::string String(const std::string& key, const std::string& fallback = "");
    static double Number(const std::string& key, double fallback);
    static bool Bool(const std::string& key, bool fallback);

    static std::string LevelContentHost() { return String("levelContentHost"); }
    static std::string GameApiHost() { return String("gameApiHost"); }
    static std::string SupportEmail() { return String("supportEmail"); }
    static std::string PrivacyPage() { return String("privacyPage"); }
    static std::string ProductSite() { return String("productWebSite"); }

private:
    static void MergeFile(const std::string& path, bool required);
};

}  // namespace zorvic
