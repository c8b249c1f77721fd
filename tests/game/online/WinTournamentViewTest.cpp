/*
 * Checks how the win screen turns milliseconds into a time and a score into a rank, both without a
 * server.
 */
#include <gtest/gtest.h>

#include "game/GameTestScene.h"
#include "game/online/TournamentBO.h"
#include "game/online/WinTournamentView.h"

namespace zorvic::test {
namespace {

TEST(WinTournamentViewTest, ChronoShowsHoursMinutesAndSecondsWithoutLeadingZeros) {
    GameTestScene env;
    auto* view = env.scene->CreateObject("view")->AddComponent<WinTournamentView>();
    const struct {
        int64_t ms;
        const char* text;
    } cases[] = {
        {83000, "0:1.23"},
        {3723004, "1:2.3"},
        {0, "0:0.0"},
        {59999, "0:0.59"},
        // Past a day the hours keep counting.
        {90000000, "25:0.0"},
        {-5, "0:0.0"},
    };
    // 83000 ms is 83 seconds, hence 0:1.23; leftover milliseconds are dropped and negative times
    // count as zero.
    for (const auto& c : cases) EXPECT_EQ(view->ChronoText(c.ms), c.text) << c.ms;
}

// A tie shares the better place: 20000 has one faster row and ranks 2, 20001 has three and ranks
// 4.
TEST(WinTournamentViewTest, RankCountsOnlyTheStrictlyFasterRows) {
    TournamentBO tournament;
    tournament.ranking = {{"A", 1, 10000, 1}, {"B", 2, 20000, 2}, {"C", 2, 20000, 3}};
    const struct {
        int64_t score;
        int rank;
    } cases[] = {{20000, 2}, {9999, 1}, {10000, 1}, {10001, 2}, {20001, 4}};
    for (const auto& c : cases) EXPECT_EQ(WinTournamentView::Rank(tournament, c.score), c.rank) << c.score;
    EXPECT_EQ(WinTournamentView::Rank(TournamentBO{}, 5000), 1);
}

}  // namespace
}  // namespace zorvic::test
