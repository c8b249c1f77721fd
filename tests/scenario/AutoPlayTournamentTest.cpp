// --autoplay once tournaments are open, against the real server on loopback.
#include <gtest/gtest.h>

#include "game/gameplay/AutoPlayer.h"
#include "game/gameplay/GamePlayController.h"
#include "game/online/PlayerBO.h"
#include "game/online/TournamentManager.h"
#include "game/online/WinTournamentView.h"
#include "game/scene/GameScene.h"
#include "game/root/GameController.h"
#include "harness/LoopbackGame.h"

namespace zorvic::test {
namespace {

// A player at the level that opens the tournaments.
class AutoPlayTournamentTest : public ::testing::Test, public LoopbackGame {
protected:
    AutoPlayTournamentTest() : LoopbackGame({{"CurrentLevelIndex", 9}, {"ZORVIC", 0}}, "en", true) {}

    // One open tournament, started at the harness's time, that the carousel shows first.
    int OpenTournament() {
        const int id = static_cast<int>(server.CreateTournament("en", "L010-en", 6 * 3600, {"--attempts", "2"}));
        game.Scene().SendApplicationFocus(true);
        EXPECT_TRUE(Until([&] {
            return tournaments.IsInitialize && !tournaments.IsUpdating && tournaments.GetDataForCaroussel(0).first &&
                   tournaments.GetDataForCaroussel(0).first->tournament_id == id;
        }));
        return id;
    }
    TournamentBO Tournament(int id) const {
        for (const TournamentBO& t : tournaments.TournamentBOs())
            if (t.tournament_id == id) return t;
        return {};
    }

    TournamentManager& tournaments = *TournamentManager::Instance();
    WinTournamentView& result = *game.Game().winTournament;
    AutoPlayer& bot = *game.Game().autoPlayer;
};

TEST_F(AutoPlayTournamentTest, AfterASoloWinItCreatesAnAccountPlaysWithTheFreeAttemptPostsAndGoesBackToSolo) {
    const int id = OpenTournament();
    ASSERT_TRUE(Until([&] { return bot.TournamentGames() == 1 && result.LastPostOutcome().has_value(); }));
    EXPECT_EQ(*result.LastPostOutcome(), ResponseBO::success);
    // The generated name passed the server's rule.
    const std::string name = PlayerBO::PlayerName();
    EXPECT_EQ(name.rfind("Bot ", 0), 0u) << name;
    EXPECT_GE(name.size(), 3u);
    EXPECT_LE(name.size(), 16u);
    EXPECT_EQ(Tournament(id).AttemptLeft(), 1);

    // Back to its levels, in solo mode.
    GameController& gc = *game.Game().gameController;
    ASSERT_TRUE(Until([&] { return gc.GameMode == GameModeEnum::Solo && game.ViewName() == "GamePlay"; }));
    EXPECT_EQ(Tournament(id).AttemptLeft(), 1);

    const nlohmann::ordered_json state = game.Boot().State(game.Frames());
    EXPECT_EQ(state["tournament_time"], result.Score());
    EXPECT_EQ(state["tournament_rank"], 1);
    EXPECT_EQ(state["tournament_posted"], "success");
    EXPECT_EQ(state["tournament_games"], 1);

    // The next win plays the last free attempt; after it none is left and the bot stays in solo.
    ASSERT_TRUE(Until([&] { return bot.TournamentGames() == 2; }));
    EXPECT_EQ(Tournament(id).AttemptLeft(), 0);
}

}  // namespace
}  // namespace zorvic::test
