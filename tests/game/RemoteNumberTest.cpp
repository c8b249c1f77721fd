/*
 * Checks the parsing of numbers written in the invariant culture's styles: signs on either side,
 * parentheses for negatives, group commas, exponents and the currency sign. One table must parse
 * to given values, the other must be refused.
 */
#include <gtest/gtest.h>

#include "game/common/RemoteNumber.h"

namespace zorvic {
namespace {

TEST(RemoteNumber, ParsesEveryInvariantStyle) {
    struct Case {
        std::string text;
        double value;
    };
    const Case cases[] = {
        {"25", 25},          {"100.9", 100.9},    {"  1,000.5  ", 1000.5}, {"\t-3\n", -3},
        {"3-", -3},          {"+7", 7},           {"7 +", 7},              {"(42)", -42},
        {"1e3", 1000},       {"1.5E-2", 0.015},   {"2e+2", 200},           {".5", 0.5},
        {"5.", 5},           {"1,,000", 1000},    {"\xC2\xA4" "5", 5},     {"5 \xC2\xA4", 5},
        {"-\xC2\xA4" "5", -5}, {"(\xC2\xA4" "1,234.5)", -1234.5}, {"007", 7},
    };
    for (const Case& c : cases) {
        // No case expects this value, so a parse that reports success without writing its result
        // is caught.
        double value = -999;
        EXPECT_TRUE(RemoteNumber::TryParseInvariant(c.text, value)) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
}

TEST(RemoteNumber, RefusesWhatIsNotANumber) {
    // Most of these break one rule of an accepted style, such as two signs, an unpaired
    // parenthesis or an exponent without digits.
    const char* texts[] = {
        "", "   ", "abc", "12abc", ",5", "1.2.3", "- 5", "--5", "-5-", "(5", "5)", "(-5)", "1e", "1e+",
        "$5", "\xC2\xA4\xC2\xA4" "5", "5 5", "NaN", "Infinity", "1e999", "0x10",
    };
    for (const char* text : texts) {
        double value = 12;
        EXPECT_FALSE(RemoteNumber::TryParseInvariant(text, value)) << text;
        // A refusal must leave the caller's value as it was, so a default set beforehand survives.
        EXPECT_EQ(value, 12) << text;
    }
}

}  // namespace
}  // namespace zorvic
