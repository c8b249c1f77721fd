/*
 * Holds the local defaults as text and converts them between a JSON asset, single lookups and the
 * name-to-text map handed to the service. FromJson uses Value to detect keys already taken, which
 * keeps the list free of repeats.
 */
#include "game/common/RemoteConfigSetting.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace zorvic {

std::optional<std::string> RemoteConfigSetting::Value(RemoteKEY key) const {
    for (const auto& d : _Datas)
        if (d.KEY() == key) return d.Value();
    return std::nullopt;
}

std::map<std::string, std::string> RemoteConfigSetting::DataToDict() const {
    std::map<std::string, std::string> dict;
    for (const auto& d : _Datas) dict.emplace(RemoteKEYName(d.KEY()), d.Value());
    return dict;
}

RemoteConfigSetting RemoteConfigSetting::FromJson(const std::string& text) {
    RemoteConfigSetting setting;
    // Text that does not parse becomes a JSON null, so it takes the same error path as a
    // non-object and yields empty defaults.
    const nlohmann::ordered_json json = engine::ParseJson<nlohmann::ordered_json>(text).value_or(nullptr);
    if (!json.is_object()) {
        engine::Log::Error("Remote config defaults are not a JSON object");
        return setting;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        auto key = RemoteKEYFromName(it.key());
        if (!key || setting.Value(*key)) {
            engine::Log::Warning("Remote config default skipped: " + it.key());
            continue;
        }
        // dump() would keep the quotes of a string, so strings are unwrapped first; a number 12
        // becomes "12".
        std::string value = it.value().is_string() ? it.value().get<std::string>() : it.value().dump();
        setting._Datas.emplace_back(*key, value);
    }
    return setting;
}

}  // namespace zorvic
