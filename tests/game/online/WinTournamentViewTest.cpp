/*
 * Checks how a finishing time is written and how a score is placed. The win view's text must equal
 * the ranking row's text once the row's size tag is taken out, and a rank is one plus the number
 * of strictly faster rows, which gives 1 on an empty tournament.
 */
#include <gtest/gtest.h>

#include "game/GameTestScene.h"
#include "game/online/ListGroupElementTournament.h"
#include "game/online/TournamentBO.h"
#include "game/online/WinTournamentView.h"

namespace zorvic::test {
namespace {

TEST(WinTournamentViewTest, TheTimeShowsAsTheRankingBesideItDoesMinutesSecondsAndMilliseconds) {
    GameTestScene env;
    auto* view = env.scene->CreateObject("view")->AddComponent<WinTournamentView>();
    const struct {
        int64_t ms;
        const char* text;
    } cases[] = {
        {65900, "1:05.900"},
        {83000, "1:23.000"},
        {3723004, "62:03.004"},
        {0, "0:00.000"},
        {59999, "0:59.999"},
        {-5, "0:00.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(view->ChronoText(c.ms), c.text) << c.ms;
        // Both texts say the same time; the ranking only draws the milliseconds smaller.
        std::string row = ListGroupElementTournament::FormatTime(c.ms);
        // The opening tag is ten characters long; in a row without it, find would return npos and
        // erase would throw.
        row.erase(row.find("<size=80%>"), 10);
        EXPECT_EQ(row, c.text) << c.ms;
    }
}

TEST(WinTournamentViewTest, RankCountsOnlyTheStrictlyFasterRows) {
    TournamentBO tournament;
    tournament.ranking = {{"A", 1, 10000, 1}, {"B", 2, 20000, 2}, {"C", 2, 20000, 3}};
    const struct {
        int64_t score;
        int rank;
    } cases[] = {{20000, 2}, {9999, 1}, {10000, 1}, {10001, 2}, {20001, 4}};
    // 20000 ranks 2, since only the 10000 row is faster and equal rows do not count; 20001 has
    // three faster rows and ranks 4.
    for (const auto& c : cases) EXPECT_EQ(WinTournamentView::Rank(tournament, c.score), c.rank) << c.score;
    EXPECT_EQ(WinTournamentView::Rank(TournamentBO{}, 5000), 1);
}

}  // namespace
}  // namespace zorvic::test
