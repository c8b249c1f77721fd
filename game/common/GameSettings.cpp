/*
 * Keeps the settings as one process-wide JSON object, built by laying up to three files over each
 * other, and answers typed lookups by dotted key. Load empties the store and merges the files in
 * order, so a later file wins over an earlier one. The typed getters go through Lookup and give
 * the caller's fallback when a key is absent or holds another kind of value.
 */
#include "game/common/GameSettings.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Storage.h"

namespace zorvic {
namespace {
nlohmann::json& Store() {
    static nlohmann::json values = nlohmann::json::object();
    return values;
}

// Looks a dotted key up ("ads.rewarded_seconds").
const nlohmann::json* Lookup(const std::string& key) {
    // Goes down one object per key part. For "ads.rewarded_seconds" the first dot is at 3, so
    // "ads" is looked up, start becomes 4, and the rest is the last part. A key that itself
    // contains a dot cannot be reached this way.
    const nlohmann::json* node = &Store();
    size_t start = 0;
    while (start <= key.size()) {
        size_t dot = key.find('.', start);
        std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return node;
}
// The kind of a value as settings read it: any number is a number.
std::string Kind(const nlohmann::json& value) {
    // Integers and fractions count as one kind, so a file may replace 30 with 2.5.
    if (value.is_number()) return "a number";
    if (value.is_string()) return "a text";
    if (value.is_boolean()) return "true or false";
    if (value.is_object()) return "an object";
    if (value.is_array()) return "an array";
    return "null";
}

// Lays `patch` over `target` member by member. A member whose kind differs
// from the value it would replace ("levelContentHost": 5 over a text) is a
// mistake in the file: it is named and the value already there is kept.
void MergeChecked(nlohmann::json& target, const nlohmann::json& patch, const std::string& where,
                  const std::string& path) {
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        const std::string name = where.empty() ? it.key() : where + "." + it.key();
        auto existing = target.find(it.key());
        if (existing == target.end()) {
            // A member with no earlier value has nothing to be compared with, so it is taken
            // whatever its kind.
            target[it.key()] = it.value();
        } else if (Kind(*existing) != Kind(it.value())) {
            engine::Log::Warning("Settings file " + path + ": \"" + name + "\" is " + Kind(it.value()) + " where " +
                                 Kind(*existing) + " is expected; the value " + existing->dump() + " is kept");
        } else if (existing->is_object()) {
            // Objects are merged rather than replaced, so {"ads":{"b":3}} over
            // {"ads":{"a":1,"b":2}} keeps a at 1 and sets b to 3. Arrays are replaced whole.
            MergeChecked(*existing, it.value(), name, path);
        } else {
            *existing = it.value();
        }
    }
}

}  // namespace

void GameSettings::MergeFile(const std::string& path, bool required) {
    auto text = engine::Storage::ReadFile(path);
    if (!text) {
        if (required) engine::Log::Error("Settings file not found: " + path);
        return;
    }
    std::string error;
    const std::optional<nlohmann::json> parsed = engine::ParseJson(*text, &error);
    // Valid JSON that is not an object, such as a bare array, is refused too; error may then be
    // empty, and the message leaves the brackets out.
    if (!parsed || !parsed->is_object()) {
        engine::Log::Error("Settings file is not a JSON object, ignored: " + path + (error.empty() ? "" : " (" + error + ")"));
        return;
    }
    MergeChecked(Store(), *parsed, "", path);
}

void GameSettings::Load(const std::optional<std::string>& configFile) {
    // Starting from an empty object keeps values of an earlier Load from surviving or taking part
    // in the kind checks.
    Store() = nlohmann::json::object();
    MergeFile(engine::Storage::AssetsDir() + "/settings.json", true);
    // This file is optional, so its absence is not logged.
    MergeFile(engine::Storage::DataDir() + "/settings.json", false);
    if (configFile) MergeFile(*configFile, true);
}

// Replaces the store directly, without the kind checks of a merge.
void GameSettings::SetForTests(nlohmann::json values) { Store() = std::move(values); }
const nlohmann::json& GameSettings::Values() { return Store(); }

std::string GameSettings::String(const std::string& key, const std::string& fallback) {
    const nlohmann::json* v = Lookup(key);
    return (v && v->is_string()) ? v->get<std::string>() : fallback;
}

double GameSettings::Number(const std::string& key, double fallback) {
    const nlohmann::json* v = Lookup(key);
    return (v && v->is_number()) ? v->get<double>() : fallback;
}

bool GameSettings::Bool(const std::string& key, bool fallback) {
    const nlohmann::json* v = Lookup(key);
    return (v && v->is_boolean()) ? v->get<bool>() : fallback;
}

}  // namespace zorvic
