/*
 * Checks how an answer is cut into pieces in the worst case, and the UTF-8 decoder that feeds it,
 * against fixed tables.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Utf8.h"
#include "game/content/AnswerShape.h"

using zorvic::AnswerShape;

namespace {
std::optional<std::u32string> DecodeUtf8(std::string_view text) { return engine::Utf8::Decode(text); }
}  // namespace

namespace {

struct ShapeCase {
  const char* answer;
  int worstCasePieces;
  int longestPiece;
  const char* joined;
  bool emptyPiece;
};

// Worst cases of the cutting rules: words of up to 3 characters stay whole, longer words
// give at most length / 2 pieces, and two or more non-empty comma parts are the pieces.
TEST(AnswerShape, FollowsTheCuttingRulesInTheWorstCase) {
  // DONNERSTAG has 10 characters and gives 10 / 2 = 5 pieces; LE  CHAT gives 1 + 2. "CHAT," has
  // only one non-empty comma part, so its comma is an ordinary character: 5 / 2 = 2. In "A, ,B"
  // the blank part still counts as a piece.
  const ShapeCase cases[] = {
      {"CAT", 1, 3, "CAT", false},
      {"CHAT", 2, 4, "CHAT", false},
      {"LEMON", 2, 3, "LEMON", false},
      {"ORANGE", 3, 4, "ORANGE", false},
      {"DONNERSTAG", 5, 4, "DONNERSTAG", false},
      {"LE  CHAT", 3, 4, "LECHAT", false},
      {"POMME ,DE ,TERRE", 3, 5, "POMMEDETERRE", false},
      {"CHAT,", 2, 3, "CHAT,", false},
      {",CHAT", 2, 3, ",CHAT", false},
      {"A, ,B", 3, 1, "AB", true},
      {"ÉCOLE", 2, 3, "ÉCOLE", false},
      {"COLOMBIE-,BRITANNIQUE", 2, 11, "COLOMBIE-BRITANNIQUE", false},
  };
  for (const ShapeCase& c : cases) {
    const AnswerShape shape = AnswerShape::Of(*DecodeUtf8(c.answer));
    EXPECT_EQ(shape.WorstCasePieces(), c.worstCasePieces) << c.answer;
    EXPECT_EQ(shape.LongestPiece(), c.longestPiece) << c.answer;
    EXPECT_EQ(shape.Joined(), *DecodeUtf8(c.joined)) << c.answer;
    EXPECT_EQ(shape.HasEmptyPiece(), c.emptyPiece) << c.answer;
  }
}

TEST(Utf8, RejectsBytesThatAreNotUtf8) {
  EXPECT_EQ(DecodeUtf8("\xC3\x89T\xC3\x89")->size(), 3u);
  // In turn: a lead byte alone, an overlong form, a surrogate, a value above U+10FFFF and a stray
  // continuation byte.
  for (const char* bad : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "A\x80"}) {
    EXPECT_FALSE(DecodeUtf8(bad).has_value()) << bad;
  }
}

}  // namespace
