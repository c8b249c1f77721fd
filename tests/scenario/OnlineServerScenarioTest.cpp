// The whole game, headless, against the real zorvic-server on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/platform/Clock.h"
#include "engine/platform/Storage.h"
#include "game/online/PlayerBO.h"
#include "game/online/PlayerManager.h"
#include "game/online/TournamentManager.h"
#include "game/scene/GameScene.h"
#include "game/store/StoreManager.h"
#include "harness/GameHarness.h"
#include "harness/ServerProcess.h"

namespace zorvic::test {
namespace {

// The harness's clock: 2026-01-01 00:00 UTC. The server reads the same.
constexpr int64_t kHarnessNow = 1767225600;

class OnlineServerScenarioTest : public ::testing::Test {
protected:
    OnlineServerScenarioTest() { server.SetNow(kHarnessNow); }

    static GameHarness::Setup WithServer(const std::string& base) {
        GameHarness::Setup setup = GameHarness::Setup::Stored({{"CurrentLevelIndex", 5}, {"ZORVIC", 0}});
        setup.settings = {{"levelContentHost", base}, {"gameApiHost", base}};
        return setup;
    }
    // Loopback answers take real time; frames take none of it.
    template <class Pred>
    bool Until(Pred pred) {
        return game.RunUntil(
            [&] {
                if (pred()) return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return false;
            },
            10000);
    }
    template <class T>
    T Await(const engine::Task<T>& task) {
        EXPECT_TRUE(Until([&] { return task.IsReady(); }));
        return task.IsReady() ? task.Result() : T{};
    }
    // The server's clock moves with the game's.
    void SyncServerClock() { server.SetNow(engine::Clock::UnixMs() / 1000); }

    ServerProcess server;
    GameHarness game{WithServer(server.BaseUrl())};
};

TEST_F(OnlineServerScenarioTest, AGameCreatesAnAccountPlaysATournamentAndCollectsItsRewardOnce) {
    TournamentManager& tournaments = *TournamentManager::Instance();
    // The launch focus fetched the server's tournaments in the device language.
    ASSERT_TRUE(Until([&] { return tournaments.IsInitialize && !tournaments.IsUpdating; }));
    ASSERT_TRUE(tournaments.TournamentCarouselleByLanguage().count("en"));
    EXPECT_TRUE(engine::Storage::Exists(TournamentManager::PATH()));

    // A short tournament opened now ends first, so it leads the carousel.
    const int id = static_cast<int>(server.CreateTournament("en", "L001-en", 600));
    game.Scene().SendApplicationFocus(true);
    ASSERT_TRUE(Until([&] { return tournaments.IsInitialize && !tournaments.IsUpdating; }));
    auto [tournament, none] = tournaments.GetDataForCaroussel(0);
    ASSERT_TRUE(tournament);
    EXPECT_EQ(tournament->tournament_id, id);
    EXPECT_EQ(tournament->closed, 0);
    EXPECT_FALSE(none);

    SyncServerClock();
    ASSERT_EQ(Await(PlayerManager::CreatePLayer("Ann", 3)), ResponseBO::success);
    ASSERT_EQ(Await(PlayerManager::SendScore(tournament->tournament_id, 61000)), ResponseBO::success);

    ASSERT_TRUE(server.CloseTournament(tournament->tournament_id));
    game.Scene().SendApplicationFocus(true);
    ASSERT_TRUE(Until([&] { return tournaments.IsInitialize && !tournaments.IsUpdating; }));
    auto [closed, reward] = tournaments.GetDataForCaroussel(0);
    ASSERT_TRUE(closed && reward);
    EXPECT_EQ(closed->tournament_id, tournament->tournament_id);
    EXPECT_EQ(reward->reward, closed->firstPlaceReward());

    StoreManager& wallet = *game.Game().storeManager;
    const int before = wallet.Pieces();
    EXPECT_TRUE(Await(TournamentManager::ClaimReward(closed->tournament_id, reward->reward)));
    EXPECT_TRUE(Await(TournamentManager::ClaimReward(closed->tournament_id, reward->reward)));
    EXPECT_EQ(wallet.Pieces(), before + reward->reward);
    game.Scene().SendApplicationFocus(true);
    ASSERT_TRUE(Until([&] { return tournaments.IsInitialize && !tournaments.IsUpdating; }));
    EXPECT_FALSE(tournaments.GetDataForCaroussel(0).second);
    EXPECT_EQ(wallet.Pieces(), before + reward->reward);
}

}  // namespace
}  // namespace zorvic::test
