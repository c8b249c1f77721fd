/*
 * Checks text measuring and layout, the fonts and icon names behind them, and the sizing of Text
 * components. The layout tests fill a TextLayoutParams, pass it to TextLayout::Build and examine
 * the size and placed runs. The font and icon tests query Fonts and IconCatalog directly, and the
 * last group puts Text components in a scene and runs TextFitter on them. Glyph widths depend on
 * the font, so most checks compare two measurements or use wide margins instead of exact values.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Fonts.h"
#include "engine/render/IconCatalog.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Utf8.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFitter.h"

using namespace engine;

namespace {

// The default zero box sets no limits, so the measured size comes from the text alone.
TextLayoutParams Params(std::string text, Vec2 box = {0, 0}) {
    TextLayoutParams p;
    p.text = std::move(text);
    p.fontSize = 40;
    p.box = box;
    return p;
}

Vec2 SizeOf(const TextLayoutParams& p) { return TextLayout::Build(p)->size; }

TEST(TextMeasure, WiderTextIsWiderAndBoldIsWider) {
    const Vec2 short_ = SizeOf(Params("MER"));
    const Vec2 long_ = SizeOf(Params("MER MER"));
    TextLayoutParams bold = Params("MER");
    bold.bold = true;
    EXPECT_GT(short_.x, 20);
    // Twice the word plus a space should be at least double; 1.8 leaves room for spacing
    // differences.
    EXPECT_GT(long_.x, short_.x * 1.8f);
    EXPECT_GT(SizeOf(bold).x, short_.x);
    // One line of a 40 unit font is about that tall.
    EXPECT_NEAR(short_.y, 40 * 1.1f, 40 * 0.25f);
}

TEST(TextMeasure, MarkupDoesNotCountButIconsDo) {
    // Tags around nothing must add no width, not even a rounding step.
    EXPECT_FLOAT_EQ(SizeOf(Params("<b></b>ab<color=red></color>")).x, SizeOf(Params("ab")).x);
    // Both sides keep the trailing space, so the difference is the icon alone.
    EXPECT_GT(SizeOf(Params("ab <sprite=\"heart\" index=0>")).x, SizeOf(Params("ab ")).x + 20);
}

TEST(TextMeasure, WrapsOnWordsWithinTheWidth) {
    // Only the width limits this box; a height of 0 leaves the number of lines free.
    TextLayoutParams p = Params("one two three four five six seven", {200, 0});
    p.wrap = true;
    p.alignment = TextAlign::TopLeft;
    const auto layout = TextLayout::Build(p);
    EXPECT_GE(layout->lineCount, 3);
    // The half unit of slack absorbs rounding in the glyph widths.
    EXPECT_LE(layout->size.x, 200.5f);
    for (const PlacedRun& run : layout->runs) EXPECT_LE(run.x + run.width, 200.5f) << run.text;
    // No line starts with the space it broke at.
    for (const PlacedRun& run : layout->runs) EXPECT_NE(run.text.front(), ' ');
    // The same narrow box now gives one line, so it is the wrap flag and not the box that breaks
    // lines.
    p.wrap = false;
    EXPECT_EQ(TextLayout::Build(p)->lineCount, 1);
}

TEST(TextMeasure, LineBreaksStackLines) {
    const Vec2 one = SizeOf(Params("ab"));
    const Vec2 two = SizeOf(Params("ab\nab"));
    EXPECT_FLOAT_EQ(two.x, one.x);
    EXPECT_GT(two.y, one.y * 1.7f);
    TextLayoutParams spaced = Params("ab\nab");
    spaced.lineSpacing = 2;
    EXPECT_GT(SizeOf(spaced).y, two.y * 1.4f);
}

TEST(TextMeasure, AlignmentPlacesLinesInTheBox) {
    TextLayoutParams p = Params("ab", {400, 100});
    p.alignment = TextAlign::TopLeft;
    // The run is copied, so it stays valid once the pointer returned by Build is gone.
    const PlacedRun left = TextLayout::Build(p)->runs.at(0);
    p.alignment = TextAlign::BottomRight;
    const PlacedRun right = TextLayout::Build(p)->runs.at(0);
    EXPECT_FLOAT_EQ(left.x, 0);
    EXPECT_NEAR(right.x + right.width, 400, 0.01f);
    // Baselines grow downwards. A line of about 44 units in a box of 100 leaves some 56 to move
    // through, well over the 30 asked for.
    EXPECT_GT(right.baseline, left.baseline + 30);
}

TEST(TextMeasure, AutoSizeShrinksUntilItFits) {
    // The font size of 40 from Params is the upper limit here, and minFontSize is the lower one.
    TextLayoutParams p = Params("A RATHER LONG TITLE", {200, 60});
    p.autoSize = true;
    p.minFontSize = 10;
    const auto layout = TextLayout::Build(p);
    EXPECT_LT(layout->fontSize, 40);
    EXPECT_GE(layout->fontSize, 10);
    EXPECT_LE(layout->size.x, 200.5f);
    EXPECT_LE(layout->size.y, 60.5f);
    // The largest size that fits: one more would not.
    TextLayoutParams bigger = p;
    // Auto sizing must be off, or the layout would shrink again and hide the overflow. The width
    // is what limits this title, so only x is checked.
    bigger.autoSize = false;
    bigger.fontSize = layout->fontSize + 1;
    EXPECT_GT(SizeOf(bigger).x, 200.5f);
}

TEST(Fonts, AccentedCapitalsHaveAGlyph) {
    // FaceFor may choose a fallback face, so a letter passes if the face picked for it has the
    // glyph, whichever face that is.
    for (const char* letter : {"É", "À", "Ç", "Ñ", "Ü", "ß", "Ã", "Õ", "Ő", "ἀ"}) {
        size_t pos = 0;
        const char32_t c = Utf8::Next(letter, pos);
        for (bool bold : {false, true}) EXPECT_TRUE(Fonts::HasGlyph(Fonts::FaceFor(c, bold), c)) << letter;
    }
}

TEST(Fonts, AnAbsurdSizeIsClampedAndTheFaceKeepsWorking) {
    // A size tag of 70,000 once failed to open and blanked the face for the run.
    for (int size : {70000, 0, -40}) EXPECT_NE(Fonts::Get(FontFace::Bold, size), nullptr) << size;
    // Asked for after the extreme sizes on purpose: an ordinary size must still open once they
    // have been requested.
    EXPECT_NE(Fonts::Get(FontFace::Bold, 40), nullptr);
    EXPECT_GT(Fonts::Width(FontFace::Bold, 40, "Zorvic"), 0);
}

TEST(Fonts, GlyphsTheGameFontLacksComeFromTheFallback) {
    // Greek with breathing marks is outside the game font.
    const auto layout = TextLayout::Build(Params("aἀa"));
    // A run holds one face, so the letter in the middle splits the text in three. The count is
    // asserted first because the lines below index the runs.
    ASSERT_EQ(layout->runs.size(), 3u);
    EXPECT_EQ(layout->runs[0].face, FontFace::Regular);
    EXPECT_EQ(layout->runs[1].face, FontFace::FallbackRegular);
    EXPECT_GT(layout->runs[2].x, layout->runs[1].x);
}

TEST(IconCatalog, ReadsNamesAndAliases) {
    IconCatalog catalog;
    // The count is of names, not rules: heart, remove and close make 3, the last two sharing one
    // code. The fa-lg rule has no content and adds nothing.
    const size_t n = catalog.ParseCss(
        "/* Font Awesome */\n.fa-heart:before {\n  content: \"\\f004\";\n}\n"
        ".fa-remove:before,\n.fa-close:before {\n  content: \"\\f00d\";\n}\n.fa-lg { font-size: 1.3em; }\n");
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(catalog.Find("heart"), U'\xf004');
    // Names are found with or without the fa- prefix.
    EXPECT_EQ(catalog.Find("fa-close"), U'\xf00d');
    EXPECT_EQ(catalog.Find("remove"), U'\xf00d');
    EXPECT_FALSE(catalog.Find("lg"));
}

TEST(IconCatalog, TheShippedStyleSheetNamesTheGameIcons) {
    const IconCatalog& icons = Fonts::Icons();
    EXPECT_GT(icons.Size(), 500u);
    for (const char* name : {"heart", "lightbulb-o", "trash", "search", "gift", "trophy", "star"})
        EXPECT_TRUE(icons.Find(name)) << name;
}

class TextSizeTest : public testing::Test {
protected:
    Scene scene;
    // No size is set, so the object keeps its default height of 100, which the fitter test relies
    // on.
    Text* MakeText(const std::string& content) {
        Text* t = scene.CreateObject("label")->AddComponent<Text>();
        t->SetText(content);
        t->fontSize = 50;
        return t;
    }
};

TEST_F(TextSizeTest, PreferredSizeFollowsTheText) {
    Text* empty = MakeText("");
    Text* word = MakeText("WORD");
    EXPECT_EQ(empty->PreferredSize().x, 0);
    EXPECT_GT(word->PreferredSize().x, 50);
    // The preferred size wraps at the current width, so this must be set before measuring. At 60
    // units the two words can't share a line, and two lines of a 50 unit font come to more than
    // 100.
    word->transform().SetSize(60, 100);
    word->wrap = true;
    word->SetText("WORD WORD");
    // Wrapped at the current width: two lines.
    EXPECT_GT(word->PreferredSize().y, 100);
}

TEST_F(TextSizeTest, FitterSizesFittedTextsOnly) {
    Text* fitted = MakeText("A TILE");
    fitted->fitWidth = true;
    // The horizontal padding of 20 counts on both sides, hence the 40 added below. The vertical 10
    // has no effect while only the width is fitted.
    fitted->padding = {20, 10};
    Text* fixed = MakeText("A TILE");
    // Smaller than its text on purpose, so any fitting by mistake would change it.
    fixed->transform().SetSize(30, 30);
    TextFitter::Apply(scene);
    EXPECT_FLOAT_EQ(fitted->transform().Size().x, fitted->PreferredSize().x + 40);
    EXPECT_FLOAT_EQ(fitted->transform().Size().y, 100);  // height untouched
    EXPECT_EQ(fixed->transform().Size(), Vec2(30, 30));
}

}  // namespace
