/*
 * Converts pairs of integers to and from text: (3, 10) and (4, 0) are written as "3,10;4,0;".
 */
#include "game/online/IdValueList.h"

#include <string_view>

#include "game/common/StringExtension.h"

namespace zorvic {

IdValueList::Entries IdValueList::Read(const std::string& text) {
    Entries entries;
    for (std::string_view entry : StringExtension::Split(text, ";")) {
        const std::vector<std::string_view> parts = StringExtension::Split(entry, ",");
        int id = 0, value = 0;
        // An entry that is not exactly two integers is skipped and reading goes on, so an empty
        // piece after the last ";" adds nothing.
        if (parts.size() == 2 && StringExtension::TryParseInt(parts[0], id) &&
            StringExtension::TryParseInt(parts[1], value))
            entries.emplace_back(id, value);
    }
    return entries;
}

std::string IdValueList::Write(const Entries& entries) {
    std::string text;
    for (const auto& [id, value] : entries) text += std::to_string(id) + "," + std::to_string(value) + ";";
    return text;
}

}  // namespace zorvic
