/*
 * Builds the settings by laying JSON files over one another: each is read whole, its known members
 * are copied onto the values already held, and the outcome is accepted only when all three salts
 * are filled. A member absent from the overrides therefore keeps its shipped value. The port is
 * not a member of its own but is cut out of the game API address.
 */
#include "server/Settings.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace zorvic::server {
namespace {

nlohmann::json ReadObject(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read settings file " + path);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value, which is not an object,
    // so it ends in the same error as a valid array or number.
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_object()) throw std::runtime_error("settings file " + path + " is not a JSON object");
    return json;
}

void Take(const nlohmann::json& json, const std::string& path, const char* member, std::string& into) {
    if (!json.contains(member)) return;
    if (!json[member].is_string() || json[member].get<std::string>().empty())
        throw std::runtime_error("settings file " + path + ": \"" + member + "\" must be a non-empty string");
    into = json[member].get<std::string>();
}

void Apply(const nlohmann::json& json, const std::string& path, Settings& settings) {
    Take(json, path, "playerSignatureSalt", settings.playerSalt);
    Take(json, path, "scoreSignatureSalt", settings.scoreSalt);
    Take(json, path, "claimSignatureSalt", settings.claimSalt);
    std::string api;
    Take(json, path, "gameApiHost", api);
    // An address with no usable port leaves the earlier port standing, either the default or the
    // one from the shipped file.
    if (!api.empty()) {
        if (const std::optional<int> port = PortOf(api)) settings.port = *port;
    }
}

}  // namespace

std::optional<int> PortOf(const std::string& url) {
    const size_t scheme = url.find("://");
    const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t hostEnd = url.find('/', hostStart);
    const std::string host = url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    const size_t colon = host.rfind(':');
    if (colon == std::string::npos || colon + 1 >= host.size()) return std::nullopt;
    try {
        size_t used = 0;
        const int port = std::stoi(host.substr(colon + 1), &used);
        // stoi stops at the first non-digit, so "80x" uses 2 of 3 characters and is refused.
        if (used != host.size() - colon - 1 || port < 1 || port > 65535) return std::nullopt;
        return port;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Settings Settings::Load(const std::string& shipped, const std::string& overrides) {
    Settings settings;
    Apply(ReadObject(shipped), shipped, settings);
    if (!overrides.empty()) Apply(ReadObject(overrides), overrides, settings);
    // Tested after both files are applied, so each may supply some of the salts.
    if (settings.playerSalt.empty() || settings.scoreSalt.empty() || settings.claimSalt.empty())
        throw std::runtime_error("settings: the three signature salts must be set");
    return settings;
}

}  // namespace zorvic::server
