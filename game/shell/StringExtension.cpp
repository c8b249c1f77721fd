#include "game/shell/StringExtension.h"

#include <regex>
#include <unordered_map>

#include "engine/core/Log.h"

namespace zorvic {
namespace {

struct Decoded {
    char32_t codePoint = 0;
    size_t length = 1;
};

constexpr char32_t kInvalid = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the character starting at `pos`; a malformed sequence decodes as
// one invalid byte so callers can keep it as it is.
Decoded DecodeAt(std::string_view text, size_t pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) return {lead, 1};
    size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return {kInvalid, 1};
    }
    if (pos + length > text.size()) return {kInvalid, 1};
    for (size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!IsContinuation(byte)) return {kInvalid, 1};
        cp = (cp << 6) | (byte & 0x3F);
    }
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    if (cp < minimum || cp > 0x10FFFF || surrogate) return {kInvalid, 1};
    return {cp, length};
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Upper case of one code point in ASCII, Latin-1 and Latin Extended-A.
// Extended-A pairs upper and lower case on neighbouring code points; which
// of the two is lower case flips at U+0139 and again at U+014A and U+0179.
char32_t UpperOf(char32_t cp) {
    if (cp >= U'a' && cp <= U'z') return cp - 0x20;
    if (cp == 0xB5) return 0x39C;
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;
    if (cp == 0xFF) return 0x178;
    if (cp == 0x131) return U'I';
    if (cp == 0x17F) return U'S';
    const bool oddIsLower = (cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177);
    const bool evenIsLower = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
    if (oddIsLower && (cp & 1) == 1) return cp - 1;
    if (evenIsLower && (cp & 1) == 0) return cp - 1;
    return cp;
}

// Start of the character that ends at `end` (exclusive).
size_t LastCharacterStart(std::string_view text, size_t end) {
    size_t start = end - 1;
    while (start > 0 && end - start < 4 && IsContinuation(static_cast<unsigned char>(text[start]))) --start;
    if (DecodeAt(text, start).length == end - start) return start;
    return end - 1;
}

}  // namespace

std::vector<std::string_view> StringExtension::Characters(std::string_view text) {
    std::vector<std::string_view> characters;
    characters.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = DecodeAt(text, pos).length;
        characters.push_back(text.substr(pos, length));
        pos += length;
    }
    return characters;
}

size_t StringExtension::CharacterCount(std::string_view text) {
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); pos += DecodeAt(text, pos).length) ++count;
    return count;
}

bool StringExtension::IsWhiteSpace(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

std::string_view StringExtension::Trim(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size()) {
        const Decoded d = DecodeAt(text, begin);
        if (!IsWhiteSpace(d.codePoint)) break;
        begin += d.length;
    }
    size_t end = text.size();
    while (end > begin) {
        const size_t start = LastCharacterStart(text, end);
        if (!IsWhiteSpace(DecodeAt(text, start).codePoint)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string_view> StringExtension::Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> parts;
    size_t begin = 0;
    for (size_t pos = 0; pos <= text.size(); ++pos) {
        if (pos == text.size() || separators.find(text[pos]) != std::string_view::npos) {
            parts.push_back(text.substr(begin, pos - begin));
            begin = pos + 1;
        }
    }
    return parts;
}

std::string StringExtension::ToUpper(std::string_view text) {
    std::string upper;
    upper.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const Decoded d = DecodeAt(text, pos);
        if (d.codePoint == kInvalid)
            upper.append(text.substr(pos, d.length));
        else
            AppendUtf8(upper, UpperOf(d.codePoint));
        pos += d.length;
    }
    return upper;
}

std::string StringExtension::ToLowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string StringExtension::TranslateIosInterpolation(const std::string& s, const std::string& identifiersPattern) {
    // Compiling a regular expression is costly and the game uses only a couple.
    thread_local std::unordered_map<std::string, std::regex> compiled;
    auto found = compiled.find(identifiersPattern);
    if (found == compiled.end()) {
        try {
            found = compiled.emplace(identifiersPattern, std::regex(identifiersPattern)).first;
        } catch (const std::regex_error& e) {
            engine::Log::Error("TranslateIosInterpolation: invalid pattern " + identifiersPattern + ": " + e.what());
            return s;
        }
    }
    std::string result;
    result.reserve(s.size());
    int number = 0;
    auto tail = s.cbegin();
    for (std::sregex_iterator it(s.cbegin(), s.cend(), found->second), end; it != end; ++it) {
        result.append(tail, (*it)[0].first);
        result += '{';
        result += std::to_string(number++);
        result += '}';
        tail = (*it)[0].second;
    }
    result.append(tail, s.cend());
    return result;
}

}  // namespace zorvic
