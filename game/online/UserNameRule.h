#pragma once
#include <clocale>
#include <cstddef>
#include <string>
#include <vector>

#include <locale.h>
#include <wctype.h>

namespace zorvic::UserNameRule {

// The one rule for a player's name, read by the account form and by the
// server that creates the account: 3 to 16 characters, letters of any
// script, digits, space, "_" and "-". Spaces around the name are kept as
// typed, but do not count towards the 3.
inline constexpr size_t kMinLength = 3;
inline constexpr size_t kMaxLength = 16;

// Strict UTF-8 (no overlongs, no surrogates) to code points; false on any fault.
inline bool Decode(const std::string& text, std::vector<char32_t>& out) {
    out.clear();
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
            const auto n = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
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

inline void Encode(char32_t cp, std::string& out) {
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
inline locale_t Utf8Locale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

inline bool IsAllowed(char32_t cp) {
    if (cp == U' ' || cp == U'_' || cp == U'-') return true;
    if (cp < 0x80) return (cp >= U'0' && cp <= U'9') || (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z');
    const locale_t locale = Utf8Locale();
    return locale != static_cast<locale_t>(0) && iswalnum_l(static_cast<wint_t>(cp), locale) != 0;
}

// The name without the spaces around it.
inline std::vector<char32_t> Trimmed(const std::vector<char32_t>& cps) {
    size_t first = 0, last = cps.size();
    while (first < last && cps[first] == U' ') ++first;
    while (last > first && cps[last - 1] == U' ') --last;
    return {cps.begin() + static_cast<std::ptrdiff_t>(first), cps.begin() + static_cast<std::ptrdiff_t>(last)};
}

inline bool IsValid(const std::string& name) {
    std::vector<char32_t> cps;
    if (!Decode(name, cps) || cps.size() > kMaxLength || Trimmed(cps).size() < kMinLength) return false;
    for (char32_t cp : cps)
        if (!IsAllowed(cp)) return false;
    return true;
}

// What a name field keeps of typed text: the allowed characters, at most
// kMaxLength of them. Text that is not UTF-8 is refused whole (empty).
inline std::string Filter(const std::string& typed) {
    std::vector<char32_t> cps;
    if (!Decode(typed, cps)) return {};
    std::string kept;
    size_t count = 0;
    for (char32_t cp : cps) {
        if (count == kMaxLength) break;
        if (!IsAllowed(cp)) continue;
        Encode(cp, kept);
        ++count;
    }
    return kept;
}

}  // namespace zorvic::UserNameRule
