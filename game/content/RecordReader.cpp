/*
 * Reads typed members out of one JSON object and reports the first fault with the path of the
 * member that caused it. Each Read finds its member by name through Member, checks the type and
 * fills the output. An absent or null member is no fault and leaves the output at its default.
 * After a fault _ok stays false, so later reads return false without replacing the message.
 */
#include "game/content/RecordReader.h"

#include <cmath>
#include <limits>

namespace zorvic {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Folds the ASCII letters alone, whatever the locale; other bytes must match exactly.
        const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Whole numbers in the int range only; 3.0 is accepted, 3.5 is not.
std::optional<int> AsInt(const nlohmann::ordered_json& value) {
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    // Tested first because is_number_integer is also true for unsigned values, and one above the
    // int64_t range would come out wrong through get<int64_t>.
    if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(kMax)) return std::nullopt;
        return static_cast<int>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        if (number < kMin || number > kMax) return std::nullopt;
        return static_cast<int>(number);
    }
    if (value.is_number_float()) {
        const double number = value.get<double>();
        // The range is checked before the cast, since converting a double that does not fit an int
        // is undefined. NaN fails the trunc comparison, as it equals nothing, and infinity fails
        // the range.
        if (std::trunc(number) != number || number < kMin || number > kMax) return std::nullopt;
        return static_cast<int>(number);
    }
    return std::nullopt;
}

}  // namespace

RecordReader::RecordReader(const nlohmann::ordered_json& object, std::string path, std::string& error)
    : _object(object), _path(std::move(path)), _error(error) {
    if (!_object.is_object()) {
        _error = (_path.empty() ? std::string("document") : _path) + ": expected an object";
        _ok = false;
    }
}

bool RecordReader::Read(std::string_view name, int& out) {
    const nlohmann::ordered_json* member = Member(name);
    // A null member means either an earlier fault or nothing to read; returning _ok tells them
    // apart, false for the first and true for the second.
    if (!_ok || member == nullptr) return _ok;
    const std::optional<int> number = AsInt(*member);
    if (!number) return Fail(name, "expected a whole number");
    out = *number;
    return true;
}

bool RecordReader::Read(std::string_view name, std::string& out) {
    const nlohmann::ordered_json* member = Member(name);
    if (!_ok || member == nullptr) return _ok;
    if (!member->is_string()) return Fail(name, "expected a string");
    out = member->get<std::string>();
    return true;
}

bool RecordReader::Read(std::string_view name, std::vector<std::string>& out) {
    const nlohmann::ordered_json* member = Member(name);
    if (!_ok || member == nullptr) return _ok;
    if (!member->is_array()) return Fail(name, "expected an array of strings");
    // Filled aside and moved at the end, so a wrong item halfway leaves the output untouched.
    std::vector<std::string> texts;
    texts.reserve(member->size());
    for (const auto& item : *member) {
        if (!item.is_string()) return Fail(name, "expected an array of strings");
        texts.push_back(item.get<std::string>());
    }
    out = std::move(texts);
    return true;
}

bool RecordReader::Read(std::string_view name, LanguageMap& out) {
    // The optional shows whether the member was there, so an absent one does not wipe the map the
    // caller already has.
    std::optional<LanguageMap> map;
    if (!Read(name, map)) return false;
    if (map) out = std::move(*map);
    return true;
}

bool RecordReader::Read(std::string_view name, std::optional<LanguageMap>& out) {
    const nlohmann::ordered_json* member = Member(name);
    if (!_ok || member == nullptr) return _ok;
    if (!member->is_object()) return Fail(name, "expected an object of strings");
    std::vector<LanguageMap::Entry> entries;
    entries.reserve(member->size());
    for (const auto& [key, value] : member->items()) {
        if (!value.is_string()) return Fail(name, "expected an object of strings");
        entries.emplace_back(key, value.get<std::string>());
    }
    // An empty object gives a present but empty map, unlike an absent member, which leaves the
    // optional as it was.
    out = LanguageMap(std::move(entries));
    return true;
}

const nlohmann::ordered_json* RecordReader::Member(std::string_view name) const {
    if (!_ok) return nullptr;
    const nlohmann::ordered_json* found = nullptr;
    for (const auto& [key, value] : _object.items())
        if (EqualsIgnoreCase(key, name)) found = &value;
    // Null is judged on that last match: a null "id" after a filled "Id" counts as absent.
    return (found != nullptr && found->is_null()) ? nullptr : found;
}

std::string RecordReader::MemberPath(std::string_view name) const {
    return _path.empty() ? std::string(name) : _path + "." + std::string(name);
}

std::string RecordReader::ItemPath(std::string_view name, size_t index) const {
    // Item 2 of "levels" in the document itself reads "levels[2]"; under the path "levels[2]" a
    // member "name" reads "levels[2].name".
    return MemberPath(name) + "[" + std::to_string(index) + "]";
}

bool RecordReader::Fail(std::string_view name, std::string_view message) {
    _error = MemberPath(name) + ": " + std::string(message);
    // Assigns and returns false in one step, so that a reader can end with return Fail(...).
    return _ok = false;
}

}  // namespace zorvic
