/*
 * Cuts answers into pieces and judges the row built from them. The constructor cuts once and
 * stores the results in tables that share the answer's index. A placed piece is tested two ways,
 * by the letters of the whole row and by the stored cut, and the cut test narrows the candidate
 * list that completion and the next-piece draw start from. An answer counts as found only through
 * ValidateWordComplete, which also empties the row.
 */
#include "game/gameplay/ListWordGamePlay.h"

#include <algorithm>
#include <span>

#include "engine/core/Random.h"
#include "game/common/StringExtension.h"

namespace zorvic {
namespace {

using Characters = std::span<const std::string_view>;

std::string Join(Characters characters) {
    std::string text;
    for (std::string_view c : characters) text.append(c);
    return text;
}

std::string Join(const std::vector<std::string>& pieces) {
    std::string text;
    for (const std::string& piece : pieces) text += piece;
    return text;
}

std::vector<std::string_view> NonEmpty(std::vector<std::string_view> parts) {
    std::erase_if(parts, [](std::string_view part) { return part.empty(); });
    return parts;
}

// Short words stay whole; a 4 may split 2+2, a 5 splits 2+3 or 3+2; a longer
// word loses a head of 2, 3 or 4 characters and its rest is cut again.
void CutWord(Characters word, std::vector<std::string>& pieces) {
    // The largest head is 4 and the word has at least 6 characters, so at least 2 are left. For 9
    // characters, a head of 4 leaves 5, which is then split 2+3 or 3+2.
    while (word.size() >= 6) {
        const size_t head = static_cast<size_t>(engine::Random::Range(2, 5));
        pieces.push_back(Join(word.first(head)));
        word = word.subspan(head);
    }
    size_t head = word.size();
    if (word.size() == 4 && engine::Random::Range(0, 2) == 1) head = 2;
    if (word.size() == 5) head = engine::Random::Range(0, 2) == 1 ? 2 : 3;
    pieces.push_back(Join(word.first(head)));
    if (head < word.size()) pieces.push_back(Join(word.subspan(head)));
}

}  // namespace

ListWordGamePlay::ListWordGamePlay(std::vector<std::string> words) : _words(std::move(words)) {
    // CutAnswer is random, so each answer is cut once here and the joined texts are built from
    // that stored cut. Entry i of each table belongs to _words[i].
    for (const std::string& word : _words) _cutWords.push_back(CutAnswer(word));
    for (const std::vector<std::string>& pieces : _cutWords) _cutWordsJoin.push_back(Join(pieces));
    for (const std::string& word : _words) {
        std::string display = word;
        std::erase(display, ',');
        _wordsProcess.push_back(std::move(display));
    }
}

std::vector<std::string> ListWordGamePlay::CutAnswer(std::string_view answer) {
    std::vector<std::string> pieces;
    const std::vector<std::string_view> authored = NonEmpty(StringExtension::Split(answer, ","));
    if (authored.size() > 1) {
        for (std::string_view part : authored) pieces.emplace_back(StringExtension::Trim(part));
        return pieces;
    }
    for (std::string_view word : NonEmpty(StringExtension::Split(answer, " "))) {
        // Splitting by characters, not bytes, keeps a multi-byte letter in one piece. Spaces are
        // dropped, so "le chat" has the joined text "lechat" and no space has to be placed.
        const std::vector<std::string_view> characters = StringExtension::Characters(StringExtension::Trim(word));
        CutWord(characters, pieces);
    }
    return pieces;
}

std::vector<std::string> ListWordGamePlay::GetCutWords() const {
    std::vector<std::string> all;
    for (const std::vector<std::string>& pieces : _cutWords) all.insert(all.end(), pieces.begin(), pieces.end());
    return all;
}

bool ListWordGamePlay::AddCutWordsToAnswer(const std::string& cutWord) {
    const size_t n = _currentWordAnswer.size();
    // With an empty row the stored list may be left from an earlier row, so the candidates are
    // worked out afresh.
    const std::vector<int> possible = n == 0 ? AnswersFollowingRow() : _currentPossibleAnswer;
    const std::string search = RowText() + cutWord;

    // Letters: any answer still to find that starts with the row's text.
    bool byLetters = false;
    for (int i = 0; i < CountWords() && !byLetters; ++i)
        byLetters = !IsCompleted(i) && _cutWordsJoin[static_cast<size_t>(i)].starts_with(search);

    // Cut: the answers whose next piece is this one.
    std::vector<int> byPieces;
    for (int i : possible) {
        const std::vector<std::string>& pieces = _cutWords[static_cast<size_t>(i)];
        if (pieces.size() > n && pieces[n] == cutWord) byPieces.push_back(i);
    }

    if (!byLetters && byPieces.empty()) return false;
    // When only the letters matched, this list becomes empty, and later pieces pass by letters
    // alone until a removal recomputes it. A refused piece leaves row and list untouched.
    _currentPossibleAnswer = std::move(byPieces);
    _currentWordAnswer.push_back(cutWord);
    return true;
}

void ListWordGamePlay::RemoveLastWordToAnswer() {
    if (_currentWordAnswer.empty()) return;
    _currentWordAnswer.pop_back();
    // Placing a piece narrowed the list, so dropping one has to widen it again. An emptied row
    // skips this because the next placement or draw rebuilds the list.
    if (!_currentWordAnswer.empty()) _currentPossibleAnswer = AnswersFollowingRow();
}

bool ListWordGamePlay::CheckWordComplete() const {
    // An answer without pieces joins to an empty text, which an empty row would match without the
    // first test.
    return !_currentWordAnswer.empty() && CompletedAnswerIndex() >= 0;
}

std::optional<std::string> ListWordGamePlay::GetWord() const {
    if (_currentWordAnswer.empty()) return std::nullopt;
    const int index = CompletedAnswerIndex();
    if (index < 0) return std::nullopt;
    return _wordsProcess[static_cast<size_t>(index)];
}

void ListWordGamePlay::ValidateWordComplete() {
    const int index = CompletedAnswerIndex();
    if (index >= 0) {
        _wordsCompletedIndex.push_back(index);
        _completedWords.push_back(RowText());
    }
    _currentPossibleAnswer.clear();
    _currentWordAnswer.clear();
}

std::optional<std::string> ListWordGamePlay::AnswerInProgress() const {
    const std::vector<int> following = _currentWordAnswer.empty() ? std::vector<int>{} : AnswersFollowingRow();
    if (!following.empty()) return _wordsProcess[static_cast<size_t>(following.front())];
    for (int i = 0; i < CountWords(); ++i)
        if (!IsCompleted(i)) return _wordsProcess[static_cast<size_t>(i)];
    return std::nullopt;
}

std::optional<std::string> ListWordGamePlay::GetRandomNextCutWord() {
    if (_currentWordAnswer.empty()) _currentPossibleAnswer = AnswersFollowingRow();
    if (_currentPossibleAnswer.empty()) return std::nullopt;
    const int position = engine::Random::Range(0, static_cast<int>(_currentPossibleAnswer.size()));
    const std::vector<std::string>& pieces = _cutWords[static_cast<size_t>(_currentPossibleAnswer[position])];
    const size_t n = _currentWordAnswer.size();
    if (n >= pieces.size()) return std::nullopt;
    return pieces[n];
}

bool ListWordGamePlay::IsCompleted(int index) const {
    // Completion goes by index, not text, so an answer listed twice has to be found twice.
    return std::find(_wordsCompletedIndex.begin(), _wordsCompletedIndex.end(), index) != _wordsCompletedIndex.end();
}

std::string ListWordGamePlay::RowText() const { return Join(_currentWordAnswer); }

std::vector<int> ListWordGamePlay::AnswersFollowingRow() const {
    std::vector<int> answers;
    for (int i = 0; i < CountWords(); ++i) {
        const std::vector<std::string>& pieces = _cutWords[static_cast<size_t>(i)];
        // The size test must come first: std::equal reads as many pieces as the row holds and
        // would run past a shorter cut.
        const bool follows = pieces.size() >= _currentWordAnswer.size() &&
                             std::equal(_currentWordAnswer.begin(), _currentWordAnswer.end(), pieces.begin());
        if (follows && !IsCompleted(i)) answers.push_back(i);
    }
    return answers;
}

int ListWordGamePlay::CompletedAnswerIndex() const {
    const std::string text = RowText();
    for (int i : _currentPossibleAnswer) {
        const size_t at = static_cast<size_t>(i);
        if (_cutWords[at].size() == _currentWordAnswer.size() && _cutWordsJoin[at] == text) return i;
    }
    // Reached by rows that spell an answer with another cut, such as "ch" and "at" for an answer
    // cut as the single piece "chat".
    for (int i = 0; i < CountWords(); ++i)
        if (!IsCompleted(i) && _cutWordsJoin[static_cast<size_t>(i)] == text) return i;
    return -1;
}

}  // namespace zorvic
