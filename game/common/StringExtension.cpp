/*
 * Text helpers for UTF-8: splitting into characters, trimming, changing case, numbering
 * placeholders, parsing and formatting. Character-wise functions advance through DecodeAt, so
 * malformed bytes are stepped over one at a time. Placeholder translation first compiles its
 * pattern into literal alternatives, then tries them at each position of the text. Functions
 * returning string views point into the caller's text, which must outlive them.
 */
#include "game/common/StringExtension.h"

#include <charconv>
#include <optional>

#include "engine/core/Log.h"
#include "engine/render/Utf8.h"

namespace zorvic {
namespace {

constexpr char32_t kInvalid = engine::Utf8::kReplacement;

// UTF-8 bytes after the first of a character have the form 10xxxxxx.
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
    // A length of at least 1 guarantees that loops adding it to their position move on.
    return {cp, next > pos ? next - pos : 1};
}


// Start of the character that ends at `end` (exclusive).
size_t LastCharacterStart(std::string_view text, size_t end) {
    // Needs end above 0, which Trim ensures. The walk back covers at most four bytes, the longest
    // UTF-8 character.
    size_t start = end - 1;
    while (start > 0 && end - start < 4 && IsContinuation(static_cast<unsigned char>(text[start]))) --start;
    // For a two-byte character the walk reaches its lead byte and the lengths agree. For 'a'
    // followed by a stray continuation byte, 'a' decodes to length 1, not 2, so only the stray
    // byte is taken.
    if (DecodeAt(text, start).length == end - start) return start;
    return end - 1;
}

}  // namespace

std::vector<std::string_view> StringExtension::Characters(std::string_view text) {
    std::vector<std::string_view> characters;
    // The byte count is an upper bound on the characters, so the vector does not grow in the loop.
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
    size_t end = text.size();
    // Stopping at begin keeps an all-white text from being walked past its front; the result is
    // then empty.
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
    // Runs one step past the last byte to push the final part. Empty parts are kept: "a,,b" split
    // on "," gives "a", "" and "b", and an empty text gives one empty part.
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
        // Malformed bytes are copied unchanged; appending the decoded code point would replace
        // them with the replacement character.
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
    // Bytes of multi-byte characters lie outside 'A' to 'Z', so they pass through untouched.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

namespace {

// One alternative of an identifiers pattern: a literal, or a literal head,
// the shortest run of characters other than line breaks (".*?") and a
// literal tail, which is all the game's patterns need. Matching is linear,
// unlike a backtracking regular expression that overflows its stack on a
// long unterminated "[".
struct Alternative {
    std::string head;
    bool lazyRun = false;
    std::string tail;
    // No tail was found between this position and the next line break.
    size_t noTailBefore = 0;
};

// Turns a pattern such as "%d|\[.*?\]" into two alternatives: the head "%d", and the head "[" with
// a lazy run and the tail "]". Syntax it cannot represent gives none instead of a partial match.
std::optional<std::vector<Alternative>> CompilePattern(std::string_view pattern) {
    std::vector<Alternative> alternatives(1);
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Fetched again on each turn, since emplace_back below may move the vector's elements and
        // leave older references dangling.
        Alternative& current = alternatives.back();
        std::string& literal = current.lazyRun ? current.tail : current.head;
        const char c = pattern[i];
        // An escaped special character is taken literally; other escapes, such as "\d", fall
        // through to the refusal below.
        if (c == '\\' && i + 1 < pattern.size() && std::string_view("\\[]().*?+|{}^$").find(pattern[i + 1]) != std::string_view::npos) {
            literal += pattern[++i];
        } else if (c == '|') {
            if (current.head.empty() && !current.lazyRun) return std::nullopt;
            // Later characters belong to a new alternative, which starts again with its head.
            alternatives.emplace_back();
        } else if (pattern.substr(i, 3) == ".*?" && !current.lazyRun) {
            current.lazyRun = true;
            i += 2;
        } else if (std::string_view("\\[]().*?+{}^$").find(c) == std::string_view::npos) {
            literal += c;
        } else {
            return std::nullopt;
        }
    }
    // An empty head could match without consuming anything and stall the translation loop. An
    // empty tail would end the lazy run at once.
    for (const Alternative& alternative : alternatives)
        if (alternative.head.empty() || (alternative.lazyRun && alternative.tail.empty())) return std::nullopt;
    return alternatives;
}

// The end of the alternative's match at `pos`, or none.
std::optional<size_t> MatchAt(std::string_view s, size_t pos, Alternative& alternative) {
    if (s.compare(pos, alternative.head.size(), alternative.head) != 0) return std::nullopt;
    size_t end = pos + alternative.head.size();
    if (!alternative.lazyRun) return end;
    // An earlier search already covered this stretch. In "[[[[" the first "[" scans to the end and
    // records 4, so the next ones stop here without scanning again, which keeps the matching
    // linear.
    if (end < alternative.noTailBefore) return std::nullopt;
    for (size_t k = end; k < s.size(); ++k) {
        // The first tail found ends the match, so "[a] [b]" gives two matches and not one long
        // one.
        if (s.compare(k, alternative.tail.size(), alternative.tail) == 0) return k + alternative.tail.size();
        if (s[k] == '\n' || s[k] == '\r') {
            alternative.noTailBefore = k;
            return std::nullopt;
        }
    }
    alternative.noTailBefore = s.size();
    return std::nullopt;
}

}  // namespace

std::string StringExtension::TranslateIosInterpolation(const std::string& s, const std::string& identifiersPattern) {
    // Compiled afresh for each call because noTailBefore holds positions in this particular text;
    // reusing it on another text would skip valid matches.
    std::optional<std::vector<Alternative>> alternatives = CompilePattern(identifiersPattern);
    if (!alternatives) {
        engine::Log::Error("TranslateIosInterpolation: unsupported pattern " + identifiersPattern);
        return s;
    }
    std::string result;
    result.reserve(s.size());
    int number = 0;
    size_t pos = 0;
    while (pos < s.size()) {
        std::optional<size_t> end;
        // The leftmost match wins, and at one position the first alternative that matches.
        for (Alternative& alternative : *alternatives)
            if ((end = MatchAt(s, pos, alternative))) break;
        if (!end) {
            // Unmatched text is copied byte by byte, which leaves multi-byte characters whole.
            result += s[pos++];
            continue;
        }
        result += '{';
        // Numbers follow the order of appearance, whatever the placeholder's kind: with the
        // pattern "%d|\[.*?\]", "%d of [word]" becomes "{0} of {1}".
        result += std::to_string(number++);
        result += '}';
        pos = *end;
    }
    return result;
}

bool StringExtension::TryParseInt(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be one decimal int: "-7" is accepted, while "12x", "+7", " 7" and
    // numbers outside the int range answer false.
    return !text.empty() && ec == std::errc() && at == end;
}

std::string StringExtension::Format(std::string pattern, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string key = "{" + std::to_string(i) + "}";
        // The search resumes after the inserted argument, so an argument that contains its own
        // placeholder, such as "{0}" for index 0, does not loop forever. Each occurrence of a
        // placeholder is replaced, and those without an argument stay as they are.
        for (size_t at = pattern.find(key); at != std::string::npos; at = pattern.find(key, at + args[i].size()))
            pattern.replace(at, key.size(), args[i]);
    }
    return pattern;
}

}  // namespace zorvic
