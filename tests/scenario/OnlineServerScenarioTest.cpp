// The whole game, headless, against the real zorvic-server on loopback.
#include <gtest/gtest.h>

#include "engine/platform/Clock.h"
#include "engine/platform/Storage.h"
#include "game/online/PlayerBO.h"
#include "game/online/PlayerManager.h"
#include "game/online/TournamentManager.h"
#include "game/scene/GameScene.h"
#include "game/store/StoreManager.h"
#include "harness/LoopbackGame.h"

namespace zorvic::test {
namespace {

// Joins the gtest fixture to LoopbackGame, so the test calls the harness's game, server, Until,
// Await and SyncServerClock as its own. The stored values start the player at level index 5.
class OnlineServerScenarioTest : public ::testing::Test, public LoopbackGame {
protected:
    OnlineServerScenarioTest() : LoopbackGame({{"CurrentLevelIndex", 5}, {"ZORVIC", 0}}) {}
};

TEST_F(OnlineServerScenarioTest, AGameCreatesAnAccountPlaysATournamentAndCollectsItsRewardOnce) {
    TournamentManager& tournaments = *TournamentManager::Instance();
    // The launch focus fetched the server's tournaments in the device language.
    ASSERT_TRUE(Until([&] { return tournaments.IsInitialize && !tournaments.IsUpdating; }));
    ASSERT_TRUE(tournaments.TournamentCarouselleByLanguage().count("en"));
    EXPECT_TRUE(engine::Storage::Exists(TournamentManager::PATH()));

    // A short tournament opened now ends first, so it leads the carousel.
    const int id = static_cast<int>(server.CreateTournament("en", "L001-en", 600));
    // The tournament was created on the server only. Regaining focus makes the client fetch again,
    // and without it the carousel would still hold the launch list.
    game.Scene().SendApplicationFocus(true);
    ASSERT_TRUE(Until([&] { return tournaments.IsInitialize && !tournaments.IsUpdating; }));
    // The carousel gives a pair: the tournament in that slot and the reward waiting for it.
    // Nothing has been won yet, so the second half must be empty.
    auto [tournament, none] = tournaments.GetDataForCaroussel(0);
    ASSERT_TRUE(tournament);
    EXPECT_EQ(tournament->tournament_id, id);
    EXPECT_EQ(tournament->closed, 0);
    EXPECT_FALSE(none);

    SyncServerClock();
    ASSERT_EQ(Await(PlayerManager::CreatePLayer("Ann", 3)), ResponseBO::success);
    ASSERT_EQ(Await(PlayerManager::SendScore(tournament->tournament_id, 61000)), ResponseBO::success);

    // Closing also happens on the server alone, after the score went in. The next focus brings the
    // result to the client.
    ASSERT_TRUE(server.CloseTournament(tournament->tournament_id));
    game.Scene().SendApplicationFocus(true);
    ASSERT_TRUE(Until([&] { return tournaments.IsInitialize && !tournaments.IsUpdating; }));
    auto [closed, reward] = tournaments.GetDataForCaroussel(0);
    ASSERT_TRUE(closed && reward);
    EXPECT_EQ(closed->tournament_id, tournament->tournament_id);
    // Ann's score is the only one this test sends, so she is expected to get the first place
    // reward.
    EXPECT_EQ(reward->reward, closed->firstPlaceReward());

    StoreManager& wallet = *game.Game().storeManager;
    // Read before either claim, so the later checks measure only what the claims add.
    const int before = wallet.Pieces();
    EXPECT_TRUE(Await(TournamentManager::ClaimReward(closed->tournament_id, reward->reward)));
    // Repeating a claim still reports success, but the balance below may grow by one reward, not
    // two.
    EXPECT_TRUE(Await(TournamentManager::ClaimReward(closed->tournament_id, reward->reward)));
    EXPECT_EQ(wallet.Pieces(), before + reward->reward);
    game.Scene().SendApplicationFocus(true);
    ASSERT_TRUE(Until([&] { return tournaments.IsInitialize && !tournaments.IsUpdating; }));
    // Once claimed, the reward must be gone from the fetched data too, and the fetch itself must
    // not pay again.
    EXPECT_FALSE(tournaments.GetDataForCaroussel(0).second);
    EXPECT_EQ(wallet.Pieces(), before + reward->reward);
}

}  // namespace
}  // namespace zorvic::test
