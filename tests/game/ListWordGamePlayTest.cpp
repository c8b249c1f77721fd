/*
 * Checks how answers are cut into letter tiles and how a row of played tiles is judged against
 * them. The cut tests call CutAnswer directly or read what the constructor derived from its
 * answers. The judging tests drive one game through a cycle: add a piece, look at the candidates,
 * check for completion, then validate, which records the answer and empties the row. Each test
 * builds its own game, while the random generator is shared, so tests that depend on draws set its
 * seed first.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Random.h"
#include "game/gameplay/ListWordGamePlay.h"
#include "game/common/StringExtension.h"

namespace zorvic {
namespace {

using Pieces = std::vector<std::string>;

// "2+2+3" for the pieces' lengths in characters.
std::string Shape(const Pieces& pieces) {
    std::string shape;
    for (const std::string& piece : pieces) {
        // The separator goes in only once something has been written, so a single piece gives "4"
        // and no piece gives an empty text.
        if (!shape.empty()) shape += '+';
        shape += std::to_string(StringExtension::CharacterCount(piece));
    }
    return shape;
}

// Plays a row of pieces; true when every piece was accepted.
bool Play(ListWordGamePlay& game, const Pieces& pieces) {
    // Stops at the first refusal. The pieces accepted before it stay in the row, so a false result
    // leaves the game partly played.
    for (const std::string& piece : pieces)
        if (!game.AddCutWordsToAnswer(piece)) return false;
    return true;
}

TEST(ListWordGamePlayCut, WordRuleOutcomesHaveTheirChances) {
    // A fixed seed repeats the same draws on each run, so the frequency checks below cannot pass
    // one time and fail the next.
    engine::Random::SetSeed(20240611);
    // The chances follow from choosing the first piece evenly among the lengths that leave no
    // single letter, then cutting the rest the same way. With 6 letters, 2, 3 and 4 get 1/3 each;
    // after a 2, the remaining 4 letters split evenly into "4" or "2+2", hence 1/6 each. With 8
    // letters, a first 2 leaves 6, so that row's chances are divided by 3: 1/18, 1/18, 1/9, 1/9.
    const std::map<std::string, std::map<std::string, double>> expected = {
        {"ABCD", {{"4", 1 / 2.}, {"2+2", 1 / 2.}}},
        {"ABCDE", {{"2+3", 1 / 2.}, {"3+2", 1 / 2.}}},
        {"ABCDEF", {{"2+2+2", 1 / 6.}, {"2+4", 1 / 6.}, {"3+3", 1 / 3.}, {"4+2", 1 / 3.}}},
        {"ABCDEFG", {{"2+2+3", 1 / 6.}, {"2+3+2", 1 / 6.}, {"3+2+2", 1 / 6.}, {"3+4", 1 / 6.}, {"4+3", 1 / 3.}}},
        {"\xC3\x89T\xC3\x89" "ABCDE",  // 8 characters, two of them accented
         {{"2+2+2+2", 1 / 18.}, {"2+2+4", 1 / 18.}, {"2+3+3", 1 / 9.}, {"2+4+2", 1 / 9.}, {"3+2+3", 1 / 6.},
          {"3+3+2", 1 / 6.}, {"4+2+2", 1 / 6.}, {"4+4", 1 / 6.}}},
    };
    // At 20000 draws the rarest shape, 1/18, is expected about 1111 times, so each one should turn
    // up. The standard error is at most about 0.0035, at a chance of 1/2, which puts the 0.012
    // tolerance beyond three of them.
    constexpr int kDraws = 20000;
    for (const auto& [word, chances] : expected) {
        std::map<std::string, int> seen;
        for (int i = 0; i < kDraws; ++i) {
            const Pieces pieces = ListWordGamePlay::CutAnswer(word);
            std::string joined;
            for (const std::string& piece : pieces) joined += piece;
            // Joining the pieces must give the word back byte for byte: a cut loses nothing,
            // reorders nothing and does not split an accented letter's two bytes into a lost one.
            ASSERT_EQ(joined, word);
            ++seen[Shape(pieces)];
        }
        for (const auto& [shape, count] : seen) {
            ASSERT_TRUE(chances.contains(shape)) << word << " gave " << shape;
            EXPECT_NEAR(count / double(kDraws), chances.at(shape), 0.012) << word << " " << shape;
        }
        // The loop above proves that each shape seen is expected; equal sizes then prove that no
        // expected shape is absent.
        EXPECT_EQ(seen.size(), chances.size()) << word;
    }
}

TEST(ListWordGamePlayCut, FixedCuts) {
    struct Case {
        std::string answer;
        Pieces pieces;
    };
    // These cuts involve no chance, so no seed is needed. Words of up to three characters stay
    // whole, a comma cuts exactly where it stands, and each part is trimmed. A blank part between
    // commas is kept as an empty piece, while a text of spaces without a comma gives no piece.
    const Case cases[] = {
        {"A", {"A"}},
        {"LE", {"LE"}},
        {"\xC3\x89T\xC3\x89", {"\xC3\x89T\xC3\x89"}},  // 'ÉTÉ' is 3 characters: one piece
        {"POMME ,DE ,TERRE", {"POMME", "DE", "TERRE"}},
        {"A, ,B", {"A", "", "B"}},
        {"\xC2\xA0LE\xC2\xA0 OS", {"LE", "OS"}},  // no-break spaces trimmed, never cut
        {" ,  , ", {"", "", ""}},                  // parts of spaces are not empty
        {"  ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ListWordGamePlay::CutAnswer(c.answer), c.pieces) << c.answer;
}

TEST(ListWordGamePlayCut, WorkedExampleAndDisplayForms) {
    engine::Random::SetSeed(7);
    // The four answers cover a word next to a short one, a plain word, authored commas, and a
    // trailing comma that does not count as an authored cut.
    const ListWordGamePlay game({"LE CHAT", "ORANGE", "POMME ,DE ,TERRE", "CHAT,"});
    const Pieces orangeCuts[] = {{"OR", "AN", "GE"}, {"OR", "ANGE"}, {"ORA", "NGE"}, {"ORAN", "GE"}};
    const Pieces chatCuts[] = {{"LE", "CH", "AT"}, {"LE", "CHAT"}};
    // The trailing comma is cut as a fifth character, giving 2+3 or 3+2, yet the display form
    // checked below drops it.
    const Pieces commaCuts[] = {{"CH", "AT,"}, {"CHA", "T,"}};
    EXPECT_NE(std::find(std::begin(chatCuts), std::end(chatCuts), game.CutWords()[0]), std::end(chatCuts));
    EXPECT_NE(std::find(std::begin(orangeCuts), std::end(orangeCuts), game.CutWords()[1]), std::end(orangeCuts));
    EXPECT_EQ(game.CutWords()[2], (Pieces{"POMME", "DE", "TERRE"}));
    EXPECT_NE(std::find(std::begin(commaCuts), std::end(commaCuts), game.CutWords()[3]), std::end(commaCuts));
    // In the display form a comma disappears but the space before it stays, so "POMME ,DE" reads
    // "POMME DE".
    EXPECT_EQ(game.WordsProcess(), (Pieces{"LE CHAT", "ORANGE", "POMME DE TERRE", "CHAT"}));
    EXPECT_EQ(game.CountWords(), 4);
    // GetCutWords must be the per-answer lists laid end to end, in answer order and without
    // shuffling.
    Pieces all;
    for (const Pieces& pieces : game.CutWords()) all.insert(all.end(), pieces.begin(), pieces.end());
    EXPECT_EQ(game.GetCutWords(), all);
}

// Authored cuts make the pieces known: 'CH,AT' is cut CH + AT.
TEST(ListWordGamePlayJudge, SharedFirstPieceThenTheNextDecides) {
    ListWordGamePlay game({"CH,AT", "CH,ATON", "LION"});
    struct Step {
        std::string tap;
        bool accepted;
        std::vector<int> possible;
    };
    // "CH" fits answers 0 and 1. "LION" is an answer too, but it does not continue "CH", so it is
    // refused and both the row and the candidates stay as they were. "AT" then leaves answer 0
    // alone.
    const Step steps[] = {
        {"CH", true, {0, 1}},
        {"LION", false, {0, 1}},
        {"AT", true, {0}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(game.AddCutWordsToAnswer(step.tap), step.accepted) << step.tap;
        EXPECT_EQ(game.CurrentPossibleAnswer(), step.possible) << step.tap;
    }
    EXPECT_EQ(game.CurrentWordAnswer(), (Pieces{"CH", "AT"}));
    ASSERT_TRUE(game.CheckWordComplete());
    EXPECT_EQ(game.GetWord(), "CHAT");
    // Validation comes after the reads of the row and the word, because it empties the row.
    game.ValidateWordComplete();
    EXPECT_EQ(game.WordsCompletedIndex(), (std::vector<int>{0}));
    EXPECT_TRUE(game.CurrentWordAnswer().empty());
}

TEST(ListWordGamePlayJudge, TheAnswerInProgressIsTheOneTheRowFollowsAndNeverOneFound) {
    // With an empty row the answer in progress is the first one not yet found, in list order: SUN,
    // then PARIS. Playing "RO" moves it to ROME although PARIS comes earlier, and once all three
    // are found there is none.
    ListWordGamePlay game({"SUN", "PA,RIS", "RO,ME"});
    EXPECT_EQ(game.AnswerInProgress(), "SUN");
    ASSERT_TRUE(game.AddCutWordsToAnswer("SUN"));
    game.ValidateWordComplete();
    EXPECT_EQ(game.AnswerInProgress(), "PARIS");
    ASSERT_TRUE(game.AddCutWordsToAnswer("RO"));
    EXPECT_EQ(game.AnswerInProgress(), "ROME");
    ASSERT_TRUE(game.AddCutWordsToAnswer("ME"));
    game.ValidateWordComplete();
    ASSERT_TRUE(game.AddCutWordsToAnswer("PA"));
    ASSERT_TRUE(game.AddCutWordsToAnswer("RIS"));
    game.ValidateWordComplete();
    EXPECT_EQ(game.AnswerInProgress(), std::nullopt);
}

TEST(ListWordGamePlayJudge, LettersAloneCompleteTheAnswerTheySpell) {
    // "SO" also begins the letters of SOLEIL, but that answer's first piece is "SOL", so only
    // answer 1 remains a candidate by cut. "SO" + "LEIL" still spells SOLEIL: acceptance and
    // completion compare letters, whereas candidates and clues compare pieces.
    ListWordGamePlay game({"SOL,EIL", "SO,LO"});
    ASSERT_TRUE(game.AddCutWordsToAnswer("SO"));
    EXPECT_EQ(game.CurrentPossibleAnswer(), (std::vector<int>{1}));
    ASSERT_TRUE(game.AddCutWordsToAnswer("LEIL"));  // a fake tile
    EXPECT_TRUE(game.CurrentPossibleAnswer().empty());
    EXPECT_EQ(game.GetRandomNextCutWord(), std::nullopt);
    ASSERT_TRUE(game.CheckWordComplete());
    EXPECT_EQ(game.GetWord(), "SOLEIL");
    game.ValidateWordComplete();
    EXPECT_EQ(game.WordsCompletedIndex(), (std::vector<int>{0}));
    EXPECT_EQ(game.CompletedWords(), (Pieces{"SOLEIL"}));
    // The other answer is still there to find, and only it.
    EXPECT_FALSE(game.AddCutWordsToAnswer("EIL"));
    EXPECT_EQ(game.GetRandomNextCutWord(), "SO");
}

TEST(ListWordGamePlayJudge, EveryAnswerCompletesExactlyOnce) {
    struct Case {
        std::string name;
        Pieces answers;
        std::vector<Pieces> rows;  // played in order, each must complete
        std::vector<int> indices;
        Pieces display;
    };
    // When one answer is the beginning of another, the found one must stop completing. After PARIS
    // is validated, "PA", "RIS" no longer completes and the row can go on to PARIS MATCH,
    // whichever is listed first. Two identical answers are credited one at a time, lowest index
    // first.
    const Case cases[] = {
        {"shorter answer first", {"PA,RIS", "PA,RIS ,MAT,CH"}, {{"PA", "RIS"}, {"PA", "RIS", "MAT", "CH"}}, {0, 1},
         {"PARIS", "PARIS MATCH"}},
        {"longer answer first", {"PA,RIS ,MAT,CH", "PA,RIS"}, {{"PA", "RIS"}, {"PA", "RIS", "MAT", "CH"}}, {1, 0},
         {"PARIS", "PARIS MATCH"}},
        {"same answer twice", {"CH,AT", "CH,AT"}, {{"CH", "AT"}, {"CH", "AT"}}, {0, 1}, {"CHAT", "CHAT"}},
        {"single answer", {"LO,UP"}, {{"LO", "UP"}}, {0}, {"LOUP"}},
    };
    for (const Case& c : cases) {
        ListWordGamePlay game(c.answers);
        for (size_t r = 0; r < c.rows.size(); ++r) {
            const Pieces& row = c.rows[r];
            for (size_t p = 0; p < row.size(); ++p) {
                ASSERT_TRUE(game.AddCutWordsToAnswer(row[p])) << c.name << " row " << r;
                // Completion must be reported at the last piece of the row and at none before it.
                EXPECT_EQ(game.CheckWordComplete(), p + 1 == row.size()) << c.name << " row " << r << " " << p;
            }
            EXPECT_EQ(game.GetWord(), c.display[r]) << c.name;
            game.ValidateWordComplete();
        }
        EXPECT_EQ(game.WordsCompletedIndex(), c.indices) << c.name;
        EXPECT_FALSE(game.AddCutWordsToAnswer(c.rows[0][0])) << c.name << ": nothing is left to find";
        EXPECT_EQ(game.GetRandomNextCutWord(), std::nullopt) << c.name;
    }
}

TEST(ListWordGamePlayJudge, TakingBackRecomputesByCutOnly) {
    ListWordGamePlay game({"CH,AT", "CH,ATON", "CH,IEN"});
    ASSERT_TRUE(game.AddCutWordsToAnswer("CH"));
    ASSERT_TRUE(game.AddCutWordsToAnswer("A"));  // letters of CHAT and CHATON, no one's cut
    EXPECT_TRUE(game.CurrentPossibleAnswer().empty());
    // The candidates are worked out again from the row that remains. "CH" alone brings back all
    // three answers, including CHIEN, which the letters "CHA" had ruled out.
    game.RemoveLastWordToAnswer();
    EXPECT_EQ(game.CurrentPossibleAnswer(), (std::vector<int>{0, 1, 2}));
    game.RemoveLastWordToAnswer();
    EXPECT_TRUE(game.CurrentWordAnswer().empty());
    // Taking back from an empty row must change nothing, as the next "CH" shows.
    game.RemoveLastWordToAnswer();  // nothing to take back
    EXPECT_TRUE(game.AddCutWordsToAnswer("CH"));
    EXPECT_EQ(game.CurrentPossibleAnswer(), (std::vector<int>{0, 1, 2}));
}

TEST(ListWordGamePlayJudge, ClueOffersANextPieceOfAnAnswerStillInPlay) {
    engine::Random::SetSeed(3);
    ListWordGamePlay game({"CH,AT", "CH,IEN", "LO,UP"});
    std::map<std::string, int> firstPieces;
    // The "-" fallback turns an absent clue into a third key, which the size check below would
    // catch.
    for (int i = 0; i < 200; ++i) ++firstPieces[game.GetRandomNextCutWord().value_or("-")];
    EXPECT_EQ(firstPieces.size(), 2u);
    // The size is checked first because operator[] adds a key that is not there.
    EXPECT_GT(firstPieces["CH"], firstPieces["LO"]);  // two answers start with CH
    // Once "CH" is played LOUP is out of play, so "UP" and "LO" may no longer be offered.
    ASSERT_TRUE(Play(game, {"CH"}));
    for (int i = 0; i < 50; ++i) {
        const std::string next = game.GetRandomNextCutWord().value_or("-");
        EXPECT_TRUE(next == "AT" || next == "IEN") << next;
    }
}

}  // namespace
}  // namespace zorvic
