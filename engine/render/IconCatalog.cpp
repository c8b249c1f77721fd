/*
 * Fills a map from icon names to code points by scanning style sheet text, and answers lookups
 * from that map. ParseCss cuts the text at its braces into selectors and body, lets
 * ContentCodePoint read the body, and stores the code point under each matching selector. Keys
 * keep their "fa-" prefix, which is why Find tries the name as given and then with the prefix
 * added.
 */
#include "engine/render/IconCatalog.h"

#include <cctype>
#include <charconv>

namespace engine {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The code point of `content: "\f004"` in a rule body.
std::optional<char32_t> ContentCodePoint(std::string_view body) {
    const size_t content = body.find("content:");
    if (content == std::string_view::npos) return std::nullopt;
    const size_t slash = body.find('\\', content);
    if (slash == std::string_view::npos) return std::nullopt;
    unsigned value = 0;
    const char* begin = body.data() + slash + 1;
    const char* end = body.data() + body.size();
    // Parsing stops at the first character that is not a hex digit, so the closing quote ends the
    // number: "\f004" gives 0xF004. A number too large for unsigned comes back as an error.
    auto [ptr, ec] = std::from_chars(begin, end, value, 16);
    if (ec != std::errc() || ptr == begin || value == 0 || value > 0x10FFFF) return std::nullopt;
    return static_cast<char32_t>(value);
}

}  // namespace

size_t IconCatalog::ParseCss(std::string_view css) {
    constexpr std::string_view kPrefix = ".fa-";
    constexpr std::string_view kSuffix = ":before";
    size_t pos = 0;
    while (pos < css.size()) {
        const size_t open = css.find('{', pos);
        if (open == std::string_view::npos) break;
        const size_t close = css.find('}', open);
        if (close == std::string_view::npos) break;
        std::string_view selectors = css.substr(pos, open - pos);
        const std::optional<char32_t> cp = ContentCodePoint(css.substr(open + 1, close - open - 1));
        // Moves on before the rule is judged, so a skipped rule cannot hold the loop in place.
        pos = close + 1;
        if (!cp) continue;
        // A comment or an earlier rule may sit before the selectors.
        const size_t lastComment = selectors.rfind("*/");
        if (lastComment != std::string_view::npos) selectors.remove_prefix(lastComment + 2);
        while (!selectors.empty()) {
            const size_t comma = selectors.find(',');
            std::string_view one = Trim(selectors.substr(0, comma));
            selectors = comma == std::string_view::npos ? std::string_view() : selectors.substr(comma + 1);
            if (!one.starts_with(kPrefix) || !one.ends_with(kSuffix)) continue;
            one.remove_suffix(kSuffix.size());
            // Dropping the dot turns ".fa-heart:before" into the key "fa-heart". A later rule for
            // the same name replaces the earlier code point.
            codePoints_[std::string(one.substr(1))] = *cp;
        }
    }
    return codePoints_.size();
}

std::optional<char32_t> IconCatalog::Find(std::string_view name) const {
    auto it = codePoints_.find(std::string(name));
    if (it == codePoints_.end()) it = codePoints_.find("fa-" + std::string(name));
    if (it == codePoints_.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
