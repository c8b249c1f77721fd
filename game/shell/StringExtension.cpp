/*
 * Walks UTF-8 text one character at a time for trimming, counting, splitting and case changes, and
 * turns matched placeholders into numbered ones. The character-wise methods step by the length
 * DecodeAt reports, which is at least one byte, so their loops end even on malformed input.
 * Characters, Trim and Split return views into the caller's text, which must outlive them.
 */
#include "game/shell/StringExtension.h"

#include <regex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Utf8.h"

namespace zorvic {
namespace {

constexpr char32_t kInvalid = engine::Utf8::kReplacement;

// UTF-8 continuation bytes have the form 10xxxxxx, so only the top two bits are compared.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

struct Decoded {
    char32_t codePoint = 0;
    size_t length = 1;
};

// The character starting at `pos`; a malformed sequence decodes as one
// invalid byte so callers can keep it as it is.
Decoded DecodeAt(std::string_view text, size_t pos) {
    size_t next = pos;
    const char32_t cp = engine::Utf8::Next(text, next);
    return {cp, next > pos ? next - pos : 1};
}


// Start of the character that ends at `end` (exclusive).
size_t LastCharacterStart(std::string_view text, size_t end) {
    // Needs `end` above zero. For C3 A9 with `end` at 2, the scan steps from 1 back to 0, and the
    // two-byte decode confirms that start. If the lengths disagree, the last byte stands alone as
    // one character.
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

bool StringExtension::IsWhiteSpace(char32_t cp) { return engine::Utf8::IsSpace(cp); }

std::string_view StringExtension::Trim(std::string_view text) {
    size_t begin = 0;
    while (begin < text.size()) {
        const Decoded d = DecodeAt(text, begin);
        if (!IsWhiteSpace(d.codePoint)) break;
        begin += d.length;
    }
    // All-blank text leaves `begin` at the end, so this loop is skipped and the result is empty.
    size_t end = text.size();
    while (end > begin) {
        const size_t start = LastCharacterStart(text, end);
        if (!IsWhiteSpace(DecodeAt(text, start).codePoint)) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

// Each byte of `separators` splits on its own, so they should be ASCII. "a,,b" split on "," gives
// "a", "" and "b"; empty text gives one empty part.
std::vector<std::string_view> StringExtension::Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> parts;
    size_t begin = 0;
    for (size_t pos = 0; pos <= text.size(); ++pos) {
        // The end of the text counts as a separator, which closes the last part; testing it first
        // keeps text[pos] in range.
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
            engine::Utf8::Append(upper, engine::Utf8::ToUpper(d.codePoint));
        pos += d.length;
    }
    return upper;
}

std::string StringExtension::ToLowerAscii(std::string_view text) {
    std::string lower(text);
    // Bytes of multi-byte characters lie outside A to Z, so they pass unchanged.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// With the pattern "%@", "%@ has %@" becomes "{0} has {1}". An invalid pattern is logged and the
// text comes back unchanged.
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
        // `tail` marks the end of the previous match, so the text between matches is kept.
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
