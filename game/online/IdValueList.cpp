#include "game/online/IdValueList.h"

#include <charconv>
#include <string_view>

#include "game/shell/StringExtension.h"

namespace zorvic {
namespace {

bool ParseInt(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && at == end;
}

}  // namespace

IdValueList::Entries IdValueList::Read(const std::string& text) {
    Entries entries;
    for (std::string_view entry : StringExtension::Split(text, ";")) {
        const std::vector<std::string_view> parts = StringExtension::Split(entry, ",");
        int id = 0, value = 0;
        if (parts.size() == 2 && ParseInt(parts[0], id) && ParseInt(parts[1], value)) entries.emplace_back(id, value);
    }
    return entries;
}

std::string IdValueList::Write(const Entries& entries) {
    std::string text;
    for (const auto& [id, value] : entries) text += std::to_string(id) + "," + std::to_string(value) + ";";
    return text;
}

}  // namespace zorvic
