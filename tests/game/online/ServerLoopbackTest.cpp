// The client services against the real zorvic-server on loopback, both
// signing with the shipped salts.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/online/OnlineWorld.h"
#include "game/online/PlayerBO.h"
#include "game/online/PlayerManager.h"
#include "game/online/TournamentManager.h"
#include "game/common/PreferenceKeys.h"
#include "harness/ServerProcess.h"

namespace zorvic::test {
namespace {

// In seconds. SetUp moves both clocks here, replacing the kNow that the OnlineWorld constructor
// gave the client.
constexpr int64_t kStart = 1'900'000'000;

// Runs the client managers against a server process that each test gets for itself. The member
// order matters: the settings need the server's URL, and manager is taken from the finished world.
class ServerLoopbackTest : public ::testing::Test {
protected:
    ServerProcess server;
    OnlineWorld world{ShippedOnlineSettings(server.BaseUrl()), "en"};
    TournamentManager* manager = world.tournaments;

    void SetUp() override { SetNow(kStart); }
    // The game and the server read the same clock.
    void SetNow(int64_t seconds) {
        // The server takes seconds, the client's test clock milliseconds. Move time through this
        // method or Advance, or the two sides drift apart.
        server.SetNow(seconds);
        engine::Clock::UseTestClock(seconds * 1000);
    }
    void Advance(int64_t seconds) { SetNow(server.Now() + seconds); }
    int CreateTournament() {
        return static_cast<int>(server.CreateTournament("en", "L001-en", 600, {"--coin-cost", "20"}));
    }
    bool Update() { return world.AwaitUpdate(manager->UpdateData()); }
    // Looks a tournament up by id among the English ones. GetDataForCaroussel takes a position in
    // that list, not an id, so the id is turned into its index first. If the id is not listed, the
    // result is empty and *reward is left as it was; otherwise *reward receives what is owed,
    // which may be nothing. An update must have filled the "en" list, since at throws on a missing
    // key.
    std::optional<TournamentBO> Shown(int id, std::optional<Reward>* reward = nullptr) {
        const auto& ids = manager->TournamentCarouselleByLanguage().at("en");
        const auto at = std::find(ids.begin(), ids.end(), id);
        if (at == ids.end()) return std::nullopt;
        auto [tournament, owed] = manager->GetDataForCaroussel(static_cast<int>(at - ids.begin()));
        if (reward) *reward = owed;
        return tournament;
    }
};

TEST_F(ServerLoopbackTest, AccountRefusalsAreNamedByTheServer) {
    // This account makes the "ANN" row work: the name counts as taken although its case differs.
    ASSERT_EQ(world.Await(PlayerManager::CreatePLayer("Ann", 3)), ResponseBO::success);
    const struct {
        const char* name;
        // Null keeps the shipped salt. A value replaces it on the client only, so the server
        // computes another signature and refuses the request.
        const char* salt;
        ResponseBO expected;
    } cases[] = {
        {"", nullptr, ResponseBO::invalid_username},
        {"ANN", nullptr, ResponseBO::unavailable_username},
        {"Bob", "forged-salt!", ResponseBO::bad_request},
    };
    for (const auto& c : cases) {
        nlohmann::json settings = ShippedOnlineSettings(server.BaseUrl());
        if (c.salt) settings["playerSignatureSalt"] = c.salt;
        GameSettings::SetForTests(settings);
        EXPECT_EQ(world.Await(PlayerManager::CreatePLayer(c.name, 3)), c.expected) << c.name;
        // An error answer carries no account values, so none are stored.
        EXPECT_EQ(PlayerBO::Uuid(), "") << c.name;
    }
}

TEST_F(ServerLoopbackTest, AccountScoreRankingAndRewardGoRoundTheRealServer) {
    const int id = CreateTournament();
    ASSERT_EQ(world.Await(PlayerManager::CreatePLayer("Ann", 3)), ResponseBO::success);
    EXPECT_EQ(PlayerBO::PlayerName(), "Ann");
    EXPECT_EQ(PlayerBO::AvatarID(), 3);
    // A UUID in text form has 32 hex digits and 4 hyphens.
    EXPECT_EQ(PlayerBO::Uuid().size(), 36u);

    EXPECT_EQ(world.Await(PlayerManager::SendScore(id, 83004)), ResponseBO::success);
    // Scores carry the second of sending, so this gives the two different timestamps.
    Advance(1);
    // The server keeps the best time; a slower one is still accepted.
    EXPECT_EQ(world.Await(PlayerManager::SendScore(id, 90000)), ResponseBO::success);

    ASSERT_TRUE(Update());
    std::optional<TournamentBO> open = Shown(id);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->closed, 0);
    // Two scores were accepted, but a player has a single row in the ranking.
    ASSERT_EQ(open->ranking.size(), 1u);
    EXPECT_EQ(open->ranking[0].u, "Ann");
    EXPECT_EQ(open->ranking[0].s, 83004);
    // Open tournaments come after rewards only, soonest ending first.
    EXPECT_EQ(manager->TournamentCarouselle().front().tournament_id, id);

    // This changes the server only; the client learns of the closing and of the reward through the
    // update that follows.
    ASSERT_TRUE(server.CloseTournament(id));
    ASSERT_TRUE(Update());
    std::optional<Reward> reward;
    std::optional<TournamentBO> closed = Shown(id, &reward);
    ASSERT_TRUE(closed && reward);
    EXPECT_EQ(manager->TournamentCarouselle().front().tournament_id, id);
    EXPECT_EQ(reward->rank, 1);
    EXPECT_EQ(reward->reward, closed->firstPlaceReward());

    // Expecting more than the server pays is refused; the right amount is
    // paid once, however often it is claimed.
    EXPECT_FALSE(world.Await(TournamentManager::ClaimReward(id, reward->reward + 1)));
    EXPECT_EQ(world.store->Pieces(), 0);
    EXPECT_TRUE(world.Await(TournamentManager::ClaimReward(id, reward->reward)));
    EXPECT_TRUE(world.Await(TournamentManager::ClaimReward(id, reward->reward)));
    // The repeated claim also returns true but adds nothing: the balance is 120, not 240.
    EXPECT_EQ(world.store->Pieces(), 120);
    ASSERT_TRUE(Update());
    std::optional<Reward> after;
    Shown(id, &after);
    EXPECT_FALSE(after);
}

TEST_F(ServerLoopbackTest, AScoreThatCouldNotBeSentReachesTheServerAtTheNextUpdate) {
    const int id = CreateTournament();
    ASSERT_EQ(world.Await(PlayerManager::CreatePLayer("Ann", 3)), ResponseBO::success);
    // Switched only after the account exists, so the score has a uuid to go with but no host to
    // reach, and lands in the queue.
    GameSettings::SetForTests(ShippedOnlineSettings("http://127.0.0.1:1"));
    EXPECT_EQ(world.Await(PlayerManager::SendScore(id, 5000)), ResponseBO::fail_to_send);
    EXPECT_EQ(PlayerManager::QueuedScores(), std::to_string(id) + ",5000;");

    GameSettings::SetForTests(ShippedOnlineSettings(server.BaseUrl()));
    Advance(1);
    // Unlike UpdateData, this call gives no handle to wait on, hence the polling below.
    manager->OnApplicationFocus(true);
    // The resend starts as the update ends; then nothing is left in flight.
    ASSERT_TRUE(world.Until([&] {
        // IsInitialize alone would be too early. The score leaves the queue only once its answer
        // has been handled, so no request may be in flight and no work may be waiting for the main
        // thread.
        return manager->IsInitialize && engine::HttpClient::Instance().InFlight() == 0 && engine::MainThread::Empty();
    }));
    EXPECT_EQ(PlayerManager::QueuedScores(), "");
    std::string body;
    // Asks the server itself, since an empty queue alone would not prove that the score arrived.
    ASSERT_EQ(server.Get("/zorvic/user/" + PlayerBO::Uuid() + "/info", &body), 200);
    const auto scores = nlohmann::json::parse(body)["scores"];
    ASSERT_EQ(scores.size(), 1u) << body;
    EXPECT_EQ(scores[0]["score"], 5000);
}

}  // namespace
}  // namespace zorvic::test
