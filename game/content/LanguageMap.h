#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorvic {

// A catalogue object keyed by language code ("fr", "pt-BR"), in document
// order: the order decides which key answers a partial match.
class LanguageMap {
public:
    using Entry = std::pair<std::string, std::string>;

    LanguageMap() = default;
    explicit LanguageMap(std::vector<Entry> entries) : _entries(std::move(entries)) {}

    // The exact key first; otherwise the first key, in order, that contains
    // `code` (also ignoring letter case), so "pt-BR" answers for "pt".
    std::optional<std::string> Find(std::string_view code) const;
    bool HasKey(std::string_view code) const;

    const std::vector<Entry>& Entries() const { return _entries; }
    bool Empty() const { return _entries.empty(); }

private:
    std::vector<Entry> _entries;
};

}  // namespace zorvic
