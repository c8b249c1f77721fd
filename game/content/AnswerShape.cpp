/*
 * Works out the worst cut of one answer without drawing any random cut. `Of` picks the comma or
 * the space rule, then feeds the trimmed parts in order to one of the two Add methods, which
 * update the piece count, longest piece, empty flag and joined text together.
 */
#include "game/content/AnswerShape.h"

#include <algorithm>
#include <vector>

#include "engine/render/Utf8.h"

namespace zorvic {
namespace {

// Keeps empty parts, so "a,,b" gives three and an empty text gives one; callers drop what they do
// not want.
std::vector<std::u32string_view> Split(std::u32string_view text, char32_t separator) {
    std::vector<std::u32string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::u32string_view::npos ? end : end - start));
        if (end == std::u32string_view::npos) return parts;
        start = end + 1;
    }
}

std::u32string_view Trim(std::u32string_view text) {
    while (!text.empty() && engine::Utf8::IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && engine::Utf8::IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

AnswerShape AnswerShape::Of(std::u32string_view answer) {
    std::vector<std::u32string_view> commaParts = Split(answer, U',');
    // Runs before trimming: "A,,B" loses its empty part here, while the space in "A, ,B" survives
    // and later sets the empty-piece flag.
    std::erase_if(commaParts, [](std::u32string_view part) { return part.empty(); });
    AnswerShape shape;
    if (commaParts.size() > 1) {
        for (const auto part : commaParts) shape.AddAuthoredPiece(Trim(part));
        return shape;
    }
    // Without an author's cut the whole answer, commas included, is split at plain spaces.
    for (const auto word : Split(answer, U' '))
        if (!word.empty()) shape.AddWord(Trim(word));
    return shape;
}

void AnswerShape::AddAuthoredPiece(std::u32string_view piece) {
    _worstCasePieces += 1;
    _longestPiece = std::max(_longestPiece, static_cast<int>(piece.size()));
    _hasEmptyPiece = _hasEmptyPiece || piece.empty();
    _joined += piece;
}

void AnswerShape::AddWord(std::u32string_view word) {
    const int length = static_cast<int>(word.size());
    // Up to 3 characters stay whole; longer words are cut in pieces of 2 to 4 (5 gives 2 + 3).
    _worstCasePieces += length <= 3 ? 1 : length / 2;
    // A 5 cannot give a piece of 4, which would leave a single character over; 6 can, as 4 + 2.
    _longestPiece = std::max(_longestPiece, length <= 4 ? length : (length == 5 ? 3 : 4));
    _hasEmptyPiece = _hasEmptyPiece || word.empty();
    _joined += word;
}

}  // namespace zorvic
