/*
 * Looks up a number by name, first among the live values and then among the text defaults, which
 * are parsed on each read.
 */
#include "sdk/remoteconfig/RemoteValues.h"

#include <charconv>
#include <cmath>

namespace sdk {

double RemoteValues::GetDouble(const std::string& name) const {
    // A live value wins even when it is 0.
    if (auto live = active_.find(name); live != active_.end()) return live->second;
    auto fallback = defaults_.find(name);
    if (fallback == defaults_.end()) return 0;
    return ParseNumber(fallback->second).value_or(0);
}

std::optional<double> RemoteValues::ParseNumber(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);
    // from_chars takes no leading '+'.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: " +1.5 " gives 1.5, but "1.5x" stops early and gives none.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace sdk
