/*
 * Checks how RichText turns markup into a list of TextRun values, and how Utf8 upper-cases and
 * decodes text. Table cases go through RichText::Parse and are compared run by run with lists
 * built by the Styled and Icon helpers. The remaining tests cover the base style, size limits, the
 * tag-keeping Plain call and malformed bytes. No test draws anything or shares mutable state, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Utf8.h"
#include "engine/ui/RichText.h"

using namespace engine;

namespace {

// Relative sizes in the cases resolve against this base: 50% gives 20 and +10 gives 50.
constexpr float kBase = 40;

TextRun Styled(std::string text, bool bold = false, std::optional<Color> color = {}, float size = kBase) {
    return TextRun{.text = std::move(text), .bold = bold, .color = color, .size = size, .icon = {}};
}

// An icon run has empty text; what it shows is named by the icon field alone.
TextRun Icon(std::string name) { return TextRun{.text = {}, .bold = false, .color = {}, .size = kBase, .icon = name}; }

// The name becomes the test's suffix, so it must be unique in the table and hold only letters,
// digits or underscores.
struct ParseCase {
    const char* name;
    std::string markup;
    std::vector<TextRun> expected;
};

class RichTextParse : public testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, GivesTheRuns) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(RichText::Parse(c.markup, {kBase, false, false}), c.expected) << c.markup;
}

const Color kRed{1, 0, 0, 1};

// Neighbouring text that ends up with the same style is expected as one run: the upper-cased "ÉTÉ"
// and the plain " à" join into "ÉTÉ à". Tags that can't be understood stay as visible text, while
// a stray closing tag vanishes.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextParse,
    testing::Values(
        ParseCase{"Plain", "Hello", {Styled("Hello")}},
        ParseCase{"Bold", "a<b>b</b>c", {Styled("a"), Styled("b", true), Styled("c")}},
        ParseCase{"HexColour", "<color=#ff0000>r</color>", {Styled("r", false, kRed)}},
        ParseCase{"HexColourWithAlpha", "<color=#00ff0080>g", {Styled("g", false, Color(0, 1, 0, 128 / 255.0f))}},
        ParseCase{"ShortHexQuoted", "<color=\"#f00\">r", {Styled("r", false, kRed)}},
        ParseCase{"NamedColour", "<color=yellow>y</color>", {Styled("y", false, Color(1, 1, 0, 1))}},
        ParseCase{"Nested",
                  "<b><color=red>x<size=50%>y</size></color>z</b>",
                  {Styled("x", true, kRed), Styled("y", true, kRed, 20), Styled("z", true)}},
        ParseCase{"AbsoluteAndRelativeSizes", "<size=60>a</size><size=+10>b", {Styled("a", false, {}, 60), Styled("b", false, {}, 50)}},
        ParseCase{"UppercaseLatinAccents", "<uppercase>été</uppercase> à", {Styled("ÉTÉ à")}},
        ParseCase{"SpriteQuotedWithIndex", "x<sprite=\"heart\" index=0>", {Styled("x"), Icon("heart")}},
        ParseCase{"SpriteNameAttribute", "<sprite name=\"fa-star\">", {Icon("fa-star")}},
        ParseCase{"SpriteTakesTheColour", "<color=red><sprite=heart>", {TextRun{"", false, kRed, kBase, "heart"}}},
        ParseCase{"UnknownTagShown", "<i>x</i>", {Styled("<i>x</i>")}},
        ParseCase{"BadColourShown", "<color=#12>x", {Styled("<color=#12>x")}},
        ParseCase{"LoneBracket", "a < b", {Styled("a < b")}},
        ParseCase{"BracketBeforeTag", "1 < 2 <b>x</b>", {Styled("1 < 2 "), Styled("x", true)}},
        ParseCase{"StrayCloseIgnored", "</b>x</color>", {Styled("x")}},
        ParseCase{"NewlineKept", "a\n<b>b</b>", {Styled("a\n"), Styled("b", true)}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

TEST(RichText, BaseStyleAppliesToEveryRun) {
    // The base is already bold, so the bold tag changes nothing and a single run comes back.
    const auto runs = RichText::Parse("ça <b>va</b>", {30, true, true});
    EXPECT_EQ(runs, (std::vector<TextRun>{Styled("ÇA VA", true, {}, 30)}));
}

// Results are held between 1 and 600: -500 from a base of 40 would be -460, so it becomes 1, while
// -5 gives 35. Values that aren't finite leave the base size.
TEST(RichText, SizesStayInASaneRange) {
    const struct {
        const char* markup;
        float size;
    } cases[] = {{"<size=70000>x", 600}, {"<size=0>x", 1}, {"<size=-500>x", 1}, {"<size=-5>x", kBase - 5}, {"<size=-200%>x", 1},
                 {"<size=nan>x", kBase}, {"<size=inf>x", kBase}, {"<size=+1e30>x", 600}};
    for (const auto& c : cases) {
        const auto runs = RichText::Parse(c.markup, {kBase, false, false});
        // Stops here if no run came back, since the next check reads runs[0].
        ASSERT_EQ(runs.size(), 1u) << c.markup;
        EXPECT_EQ(runs[0].size, c.size) << c.markup;
    }
}

TEST(RichText, PlainKeepsTags) {
    EXPECT_EQ(RichText::Plain("<b>x</b>", {kBase, false, false}), (std::vector<TextRun>{Styled("<b>x</b>")}));
}

// Characters with no single capital in the table, such as ß, pass through unchanged, and both
// forms of small sigma map to Σ.
TEST(Utf8, UpperCaseTable) {
    const std::pair<std::string, std::string> cases[] = {
        {"été à la mer", "ÉTÉ À LA MER"}, {"ñçüãõœ", "ÑÇÜÃÕŒ"}, {"straße", "STRAßE"}, {"ÿ", "Ÿ"},
        {"łódź", "ŁÓDŹ"},                 {"αβγ ς", "ΑΒΓ Σ"},   {"привет", "ПРИВЕТ"}, {"123 ✓", "123 ✓"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Utf8::ToUpper(in), out) << in;
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xC3 escape.
    const std::string bad = "a\xC3" "b\xE2\x82";
    size_t pos = 0;
    // Next moves pos forward even on a bad byte, or the loop would not end. The cut-off pair at
    // the end gives two replacements, one per byte.
    std::u32string decoded;
    while (pos < bad.size()) decoded.push_back(Utf8::Next(bad, pos));
    EXPECT_EQ(decoded, (std::u32string{U'a', Utf8::kReplacement, U'b', Utf8::kReplacement, Utf8::kReplacement}));
}

}  // namespace
