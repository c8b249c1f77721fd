#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvic {

// The rules of one game: cuts every answer into pieces (one tile each),
// keeps the row of placed pieces, judges each tapped piece and records
// completed answers. Texts are UTF-8; lengths count characters.
class ListWordGamePlay {
public:
    explicit ListWordGamePlay(std::vector<std::string> words);

    // Pieces of one answer: at its commas when its author put more than one
    // non-empty part, otherwise word by word with random cuts of 2 to 4
    // characters. Draws from the shared generator.
    static std::vector<std::string> CutAnswer(std::string_view answer);

    // Every piece of every answer, answer after answer.
    std::vector<std::string> GetCutWords() const;
    // True when the piece continues an answer still to find, by its letters
    // or by its cut; the piece then joins the row.
    bool AddCutWordsToAnswer(const std::string& cutWord);
    void RemoveLastWordToAnswer();
    // True when the row spells an answer not found yet.
    bool CheckWordComplete() const;
    // Display form of the answer the row completes.
    std::optional<std::string> GetWord() const;
    // Records the answer the row completes and empties the row.
    void ValidateWordComplete();
    // Display form of an answer still to find: the first the row follows,
    // else the first not found yet; none once every answer is found.
    std::optional<std::string> AnswerInProgress() const;
    // A piece that would be accepted next; none when the row follows no
    // answer's cut.
    std::optional<std::string> GetRandomNextCutWord();

    int CountWords() const { return static_cast<int>(_words.size()); }
    const std::vector<std::string>& WordsProcess() const { return _wordsProcess; }
    const std::vector<std::vector<std::string>>& CutWords() const { return _cutWords; }
    const std::vector<std::string>& CurrentWordAnswer() const { return _currentWordAnswer; }
    const std::vector<int>& CurrentPossibleAnswer() const { return _currentPossibleAnswer; }
    const std::vector<int>& WordsCompletedIndex() const { return _wordsCompletedIndex; }
    // The row's text at each completion.
    const std::vector<std::string>& CompletedWords() const { return _completedWords; }

private:
    bool IsCompleted(int index) const;
    std::string RowText() const;
    // Answers not found yet whose first pieces are the row's, ascending.
    std::vector<int> AnswersFollowingRow() const;
    // The answer the row completes: one following the row's cut when there
    // is one, else the first not found yet that the row spells; -1 if none.
    int CompletedAnswerIndex() const;

    std::vector<std::string> _words;
    std::vector<std::string> _wordsProcess;
    std::vector<std::vector<std::string>> _cutWords;
    std::vector<std::string> _cutWordsJoin;
    std::vector<std::string> _currentWordAnswer;
    std::vector<std::string> _completedWords;
    std::vector<int> _currentPossibleAnswer;
    std::vector<int> _wordsCompletedIndex;
};

}  // namespace zorvic
