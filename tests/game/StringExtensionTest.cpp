/*
 * Checks the text helpers: splitting UTF-8 into characters, trimming, upper-casing, and replacing
 * iOS-style placeholders with numbered ones. The helpers are static and keep nothing between calls
 * that these tests rely on, so each test is a table of inputs and expected texts. Malformed bytes
 * and very long inputs are included, since neither may lose text or stall.
 */
#include <gtest/gtest.h>

#include "game/common/StringExtension.h"

namespace zorvic {
namespace {

TEST(StringExtension, CountsCharactersNotBytes) {
    struct Case {
        std::string text;
        size_t count;
    };
    // Literals such as "A\xFF" "B" are split because a hex escape takes as many hex digits as
    // follow, and B would be read as one of them.
    const Case cases[] = {
        {"", 0}, {"CHAT", 4}, {"\xC3\x89T\xC3\x89", 3}, {"\xE2\x82\xAC", 1}, {"\xF0\x9F\x98\x80!", 2},
        // A stray byte is one character of its own.
        {"A\xFF" "B", 3}, {"\xC3", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringExtension::CharacterCount(c.text), c.count) << c.text;
        // The characters laid end to end must rebuild the text, so that even stray bytes are
        // passed on and not dropped.
        std::string joined;
        for (std::string_view ch : StringExtension::Characters(c.text)) joined.append(ch);
        EXPECT_EQ(joined, c.text);
    }
}

TEST(StringExtension, TrimsEveryUnicodeSpace) {
    struct Case {
        std::string text;
        std::string trimmed;
    };
    // Only the ends are trimmed: the space inside "A B" stays.
    const Case cases[] = {
        {"  LE  ", "LE"},
        {"\t\r\nCHAT\n", "CHAT"},
        {"\xC2\xA0" "DE\xC2\xA0", "DE"},                      // no-break space
        {"\xE2\x80\x83" "A B\xE3\x80\x80", "A B"},            // em space, ideographic space
        {"\xE2\x80\xAF\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // narrow no-break space
        {"   ", ""},
        {"\xE2\x80\x8B" "A", "\xE2\x80\x8B" "A"},  // zero-width space is not white space
    };
    for (const Case& c : cases) EXPECT_EQ(StringExtension::Trim(c.text), c.trimmed) << c.text;
}

TEST(StringExtension, UpperCasesLatinLetters) {
    struct Case {
        std::string text;
        std::string upper;
    };
    // Letters are mapped one for one: ß is not widened to SS, and bytes that form no character
    // pass through unchanged. Markup and placeholders are raised like any other letters, so %d
    // becomes %D.
    const Case cases[] = {
        {"chat", "CHAT"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89"},                // été
        {"stra\xC3\x9F" "e", "STRA\xC3\x9F" "E"},                  // ß stays
        {"\xC3\xBF", "\xC5\xB8"},                                  // ÿ -> Ÿ
        {"\xC5\x93\xC5\x82\xC4\x9F\xC5\xBE", "\xC5\x92\xC5\x81\xC4\x9E\xC5\xBD"},  // œłğž -> ŒŁĞŽ
        {"\xC4\xB1", "I"},                                         // dotless i
        {"<b>%d</b> \xC3\xB7", "<B>%D</B> \xC3\xB7"},              // ÷ has no case
        {"a\xFF" "b", "A\xFF" "B"},
    };
    for (const Case& c : cases) EXPECT_EQ(StringExtension::ToUpper(c.text), c.upper) << c.text;
}

TEST(StringExtension, NumbersEachPlaceholderInOrder) {
    // The bracket alternative is lazy and its dot does not match a line break. "[[x]" is therefore
    // one match, from the first [ to the first ], while "[a\nb]" is none and uses up no number.
    const std::string pattern = "%d|%@|%li|\\[.*?\\]";
    struct Case {
        std::string text;
        std::string numbered;
    };
    const Case cases[] = {
        {"%@ has %d coins", "{0} has {1} coins"},
        {"%d then %li", "{0} then {1}"},
        {"Tap [PARIS] and [ROME]", "Tap {0} and {1}"},
        {"no placeholder", "no placeholder"},
        {"%", "%"},
        {"[a\nb] [c]", "[a\nb] {0}"},
        {"[[x] %li%d", "{0} {1}{2}"},
        {"[unclosed %@", "[unclosed {0}"},
        // Unclosed brackets by the thousand: once seconds of backtracking.
        {std::string(20000, '['), std::string(20000, '[')},
        {std::string(20000, '[') + "]", "{0}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringExtension::TranslateIosInterpolation(c.text, pattern), c.numbered) << c.text;
    // Only the alternatives named in the pattern are replaced, so the bracket stays here and %d
    // gets number 0.
    EXPECT_EQ(StringExtension::TranslateIosInterpolation("[a] %d", "%d|%@"), "[a] {0}");
    // A pattern that cannot be used gives the text back unchanged.
    EXPECT_EQ(StringExtension::TranslateIosInterpolation("kept", "(("), "kept");
}

}  // namespace
}  // namespace zorvic

namespace zorvic {
namespace {

// A long unterminated bracket used to overflow the stack of a backtracking regex.
TEST(StringExtensionInterpolation, ScansLongAndUnterminatedTextsInLinearTime) {
    const std::string pattern = "%d|%@|%li|\\[.*?\\]";
    // The bracket is left open, so the search for ] runs to the end of the text and finds nothing.
    const std::string open = "[" + std::string(50000, 'x');
    EXPECT_EQ(StringExtension::TranslateIosInterpolation(open, pattern), open);
    // Searching afresh from each of these 50000 brackets would take about 1.25 billion steps, so
    // the scan has to remember that no ] follows.
    const std::string brackets(50000, '[');
    EXPECT_EQ(StringExtension::TranslateIosInterpolation(brackets, pattern), brackets);
    EXPECT_EQ(StringExtension::TranslateIosInterpolation(open + "] %d", pattern), "{0} {1}");
    EXPECT_EQ(StringExtension::TranslateIosInterpolation("[a\nb] [c]", pattern), "[a\nb] {0}");
    // "%li" is not in this pattern and is copied as it stands; numbering starts at the first real
    // match.
    EXPECT_EQ(StringExtension::TranslateIosInterpolation("%li%d[x]%@", "%d|%@"), "%li{0}[x]{1}");
    EXPECT_EQ(StringExtension::TranslateIosInterpolation("a(b", "(b"), "a(b");  // unsupported pattern
}

}  // namespace
}  // namespace zorvic
