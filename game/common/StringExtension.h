#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zorvic {

// UTF-8 text helpers. A "character" is one code point: 'É' is one character
// even though it takes two bytes. Bytes that are not valid UTF-8 count as one
// character each, so nothing is ever dropped.
class StringExtension {
public:
    // Each character of the text, as a view into it.
    static std::vector<std::string_view> Characters(std::string_view text);
    static size_t CharacterCount(std::string_view text);

    // Unicode white space: tab, line breaks, space, no-break space and the
    // other space separators.
    static bool IsWhiteSpace(char32_t codePoint);
    // The text without leading and trailing white space.
    static std::string_view Trim(std::string_view text);

    // Splits at every byte found in `separators` (ASCII only), keeping empty parts.
    static std::vector<std::string_view> Split(std::string_view text, std::string_view separators);

    // Upper case for ASCII, Latin-1 and Latin Extended-A; other characters
    // are kept (so 'ß' stays 'ß').
    static std::string ToUpper(std::string_view text);
    static std::string ToLowerAscii(std::string_view text);

    // The whole text as a decimal 32-bit integer ("-" allowed, nothing else
    // around it); false when it is not one.
    static bool TryParseInt(std::string_view text, int& value);

    // "{0}:{1}" style patterns: every "{i}" becomes args[i].
    static std::string Format(std::string pattern, const std::vector<std::string>& args);

    // Replaces each match of `identifiersPattern`, left to right, with "{n}",
    // n counting matches from 0. The pattern is a regular expression of
    // alternatives ("|") of literals (with "\\" escapes) holding at most one
    // shortest run ".*?", as "%d|%@|%li|\\[.*?\\]"; any other pattern is logged
    // and the text comes back unchanged.
    static std::string TranslateIosInterpolation(const std::string& s, const std::string& identifiersPattern);
};

}  // namespace zorvic
