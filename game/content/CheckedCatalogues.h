#pragma once
#include <string>
#include <string_view>

namespace zorvic {

// Catalogue texts known to pass every content rule, so a launch that reads
// the same text again skips the check. A text is named by the SHA-256 of its
// exact bytes and the rules' version: a changed byte or changed rules make
// it unknown, and an unknown text is always checked in full.
//
// Two sources: the stamp the build writes beside the shipped catalogue
// (levels.checked, made only once that copy passed), and a short list in the
// cache folder of the texts this device checked (a downloaded catalogue).
// Losing either only costs a check.
class CheckedCatalogues {
public:
    // "<64 hex digits> rules-<version>".
    static std::string Key(std::string_view text);
    // Whether the text with this key passed before.
    static bool Known(const std::string& key);
    // Notes a key whose text just passed; kept in the cache folder.
    static void Remember(const std::string& key);

    // The stamp's name in the assets folder, and the cache's file.
    static constexpr const char* kStampName = "levels.checked";
    static std::string CachePath();
    // How many keys the cache keeps, the newest ones.
    static constexpr size_t kCacheKeys = 8;
};

}  // namespace zorvic
