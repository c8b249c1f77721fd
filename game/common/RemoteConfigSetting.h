#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/common/RemoteKEY.h"

namespace zorvic {

// One local default of a remote key, written as text.
class DataRemote {
public:
    DataRemote(RemoteKEY key, std::string value) : _KEY(key), _Value(std::move(value)) {}
    RemoteKEY KEY() const { return _KEY; }
    const std::string& Value() const { return _Value; }

private:
    RemoteKEY _KEY;
    std::string _Value;
};

// The defaults asset: each key at most once, in order.
class RemoteConfigSetting {
public:
    std::vector<DataRemote> _Datas;
    const std::vector<DataRemote>& Datas() const { return _Datas; }

    std::optional<std::string> Value(RemoteKEY key) const;
    std::map<std::string, std::string> DataToDict() const;
    // From a JSON object of key name -> default text (or number); unknown
    // names and repeated keys are logged and skipped.
    static RemoteConfigSetting FromJson(const std::string& text);
};

}  // namespace zorvic
