/*
 * Linear lookups over a language-keyed object, one that tolerates partial codes and one that
 * accepts exact keys only.
 */
#include "game/content/LanguageMap.h"

#include "game/common/StringExtension.h"

namespace zorvic {

std::optional<std::string> LanguageMap::Find(std::string_view code) const {
    for (const Entry& entry : _entries)
        if (entry.first == code) return entry.second;
    const std::string lowerCode = StringExtension::ToLowerAscii(code);
    // Both tests run on one entry before the next, so document order outranks matching case.
    for (const Entry& entry : _entries) {
        if (entry.first.find(code) != std::string::npos) return entry.second;
        if (StringExtension::ToLowerAscii(entry.first).find(lowerCode) != std::string::npos) return entry.second;
    }
    return std::nullopt;
}

bool LanguageMap::HasKey(std::string_view code) const {
    for (const Entry& entry : _entries)
        if (entry.first == code) return true;
    return false;
}

}  // namespace zorvic
