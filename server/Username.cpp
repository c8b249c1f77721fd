#include "server/Username.h"

#include <clocale>
#include <cstdint>
#include <vector>

#include <locale.h>
#include <wctype.h>

namespace zorvic::server {
namespace {

constexpr size_t kMaxLength = 16;

// Decodes strict UTF-8 (no overlongs, no surrogates); false on any fault.
bool Decode(const std::string& text, std::vector<char32_t>& out) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) { cp = c; }
        else if ((c & 0xe0) == 0xc0) { extra = 1; cp = c & 0x1f; }
        else if ((c & 0xf0) == 0xe0) { extra = 2; cp = c & 0x0f; }
        else if ((c & 0xf8) == 0xf0) { extra = 3; cp = c & 0x07; }
        else return false;
        if (i + static_cast<size_t>(extra) >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(text[i + k]);
            if ((n & 0xc0) != 0x80) return false;
            cp = (cp << 6) | (n & 0x3f);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
    }
}

// Unicode letter classes and case mapping, whatever the process locale.
locale_t Utf8Locale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

}  // namespace

std::optional<std::string> UsernameKey(const std::string& name) {
    if (name.find("error") != std::string::npos) return std::nullopt;
    std::vector<char32_t> cps;
    if (!Decode(name, cps) || cps.size() > kMaxLength) return std::nullopt;
    const locale_t locale = Utf8Locale();
    if (locale == static_cast<locale_t>(0)) return std::nullopt;
    // Spaces around the name do not make another name.
    size_t first = 0, last = cps.size();
    while (first < last && cps[first] == U' ') ++first;
    while (last > first && cps[last - 1] == U' ') --last;
    if (first == last) return std::nullopt;
    std::string key;
    for (size_t i = first; i < last; ++i) {
        const char32_t cp = cps[i];
        // Printable ASCII but the markup brackets of the rich-text renderer,
        // which would restyle every ranking the name appears in; beyond
        // ASCII, letters and digits of any script.
        const bool allowed = cp < 0x80 ? (cp >= 0x20 && cp < 0x7f && cp != U'<' && cp != U'>')
                                       : iswalnum_l(static_cast<wint_t>(cp), locale) != 0;
        if (!allowed) return std::nullopt;
        Encode(static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), locale)), key);
    }
    return key;
}

}  // namespace zorvic::server
