#pragma once
#include <string>
#include <string_view>

namespace zorvic {

// What the game's cutting rules can make of one answer: an author's cut at the
// commas when there are at least two non-empty comma parts, otherwise each
// space-separated word whole (up to 3 characters) or in random pieces of 2 to
// 4 characters. Counts are worst cases over every random draw, in characters
// (code points), never bytes.
class AnswerShape {
public:
    static AnswerShape Of(std::u32string_view answer);

    // The most tiles any cut gives: a word of L >= 4 characters gives at most L / 2 pieces.
    int WorstCasePieces() const { return _worstCasePieces; }
    // Characters of the longest piece a cut can give.
    int LongestPiece() const { return _longestPiece; }
    // The pieces joined with nothing between them, as the game compares answers.
    const std::u32string& Joined() const { return _joined; }
    // A piece that is empty once trimmed ("A, ,B"): it would become a blank tile.
    bool HasEmptyPiece() const { return _hasEmptyPiece; }

private:
    void AddAuthoredPiece(std::u32string_view piece);
    void AddWord(std::u32string_view word);

    int _worstCasePieces = 0;
    int _longestPiece = 0;
    std::u32string _joined;
    bool _hasEmptyPiece = false;
};

}  // namespace zorvic
