#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/content/LanguageMap.h"

namespace zorvic {

// Fills record fields from one JSON object. Member names match field names
// ignoring letter case; a member that is absent or null leaves the field as
// it is; unknown members are ignored. A member of the wrong type stops the
// read with a message naming where it is ("levels[2].levels[0].index: ...").
class RecordReader {
public:
    // `path` names the object in messages; `error` receives the first one.
    RecordReader(const nlohmann::ordered_json& object, std::string path, std::string& error);

    bool Read(std::string_view name, int& out);
    bool Read(std::string_view name, std::string& out);
    bool Read(std::string_view name, std::vector<std::string>& out);
    bool Read(std::string_view name, LanguageMap& out);
    bool Read(std::string_view name, std::optional<LanguageMap>& out);

    // A nested record or an array of records; T provides
    // static std::optional<T> FromJson(const ordered_json&, const std::string& path, std::string& error).
    template <class T>
    bool ReadRecord(std::string_view name, std::optional<T>& out) {
        const nlohmann::ordered_json* member = Member(name);
        if (!_ok || member == nullptr) return _ok;
        out = T::FromJson(*member, MemberPath(name), _error);
        return _ok = out.has_value();
    }

    template <class T>
    bool ReadRecords(std::string_view name, std::vector<T>& out) {
        const nlohmann::ordered_json* member = Member(name);
        if (!_ok || member == nullptr) return _ok;
        if (!member->is_array()) return Fail(name, "expected an array");
        std::vector<T> records;
        records.reserve(member->size());
        for (size_t i = 0; i < member->size(); ++i) {
            std::optional<T> record = T::FromJson((*member)[i], ItemPath(name, i), _error);
            if (!record) return _ok = false;
            records.push_back(std::move(*record));
        }
        out = std::move(records);
        return true;
    }

private:
    // The member whose name matches ignoring case (the last one if several
    // do); null when absent or when its value is null.
    const nlohmann::ordered_json* Member(std::string_view name) const;
    std::string MemberPath(std::string_view name) const;
    std::string ItemPath(std::string_view name, size_t index) const;
    bool Fail(std::string_view name, std::string_view message);

    const nlohmann::ordered_json& _object;
    std::string _path;
    std::string& _error;
    bool _ok = true;
};

}  // namespace zorvic
