/*
 * Checks the colour parser with a table of strings it must accept and a table it must refuse.
 * Accepted colours are compared within a small tolerance, because the channels are float
 * fractions; the colour left by a failure must match exactly.
 */
#include <gtest/gtest.h>

#include "engine/core/ColorUtility.h"

namespace engine {
namespace {

void ExpectColor(const Color& actual, const Color& expected, const std::string& text) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6) << text;
    EXPECT_NEAR(actual.g, expected.g, 1e-6) << text;
    EXPECT_NEAR(actual.b, expected.b, 1e-6) << text;
    EXPECT_NEAR(actual.a, expected.a, 1e-6) << text;
}

TEST(ColorUtility, ParsesHexAndNames) {
    struct Case {
        std::string text;
        Color color;
    };
    // A short form repeats each digit: the 8 in "#f008" stands for 0x88, and 136/255 equals 8/15.
    const Case cases[] = {
        {"#fea100", {254 / 255.f, 161 / 255.f, 0, 1}},
        {"#FEA100", {254 / 255.f, 161 / 255.f, 0, 1}},
        {"#01edd880", {1 / 255.f, 237 / 255.f, 216 / 255.f, 128 / 255.f}},
        {"#fff", {1, 1, 1, 1}},
        {"#f008", {1, 0, 0, 8 / 15.f}},
        {"red", {1, 0, 0, 1}},
        {"Gray", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
        {"grey", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
        {"darkblue", {0, 0, 139 / 255.f, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"orange", {1, 165 / 255.f, 0, 1}},
    };
    for (const Case& c : cases) {
        Color color;
        EXPECT_TRUE(ColorUtility::TryParseHtmlString(c.text, color)) << c.text;
        ExpectColor(color, c.color, c.text);
    }
}

TEST(ColorUtility, FailureGivesTransparentBlack) {
    // Covers wrong digit counts, a missing "#", surrounding spaces and a word that merely begins
    // with a colour name.
    const char* texts[] = {"", "#", "#ff", "#fffff", "#fffffff", "#ggg", "fea100", "reddish", " red", "#fea100 ",
                           "#fea1000000"};
    for (const char* text : texts) {
        // Starts from a visible colour, so a parser that fails without writing its output is
        // caught.
        Color color{0.5f, 0.5f, 0.5f, 0.5f};
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(text, color)) << text;
        EXPECT_EQ(color, Color::Clear()) << text;
    }
}

}  // namespace
}  // namespace engine
