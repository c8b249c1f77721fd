/*
 * Checks how TournamentManager merges the published tournament list with the player's rewards into
 * one ordered carousel, and how a claimed reward becomes coins in the store. SetUp stores a uuid
 * and answers both GET requests of an update; a test replaces a route where it needs another
 * answer, triggers an update, then reads the carousel, the balance or the log. Claim answers are
 * signed by the tests themselves, because coins are credited only for a matching signature. An
 * update also sets off follow-up work, resending queued scores and repeating unfinished claims, so
 * some tests wait beyond its end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cctype>

#include "engine/platform/Crypto.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Storage.h"
#include "game/online/PlayerManager.h"
#include "game/online/TournamentManager.h"
#include "game/online/OnlineWorld.h"
#include "game/common/FileUtils.h"
#include "game/common/PreferenceKeys.h"
#include "harness/TestHttpServer.h"

namespace zorvic::test {
namespace {

// Builds one tournament as JSON text; end is an absolute time in seconds. The list id derives from
// the tournament id (2 gives "l2"), and a log check below relies on that. The ranking is spelled
// json::array() because empty braces would not produce an array.
std::string Tournament(int id, int end, int closed, const char* lang = "en") {
    return nlohmann::json{{"tournament_id", id}, {"end_date", end}, {"closed", closed}, {"coin_cost", 50},
                          {"list", {{"id", "l" + std::to_string(id)}, {"language", lang}, {"answers", {"A", "B"}},
                                    {"title", "T"}, {"titleShort", "t"}}},
                          {"ranking", nlohmann::json::array()}}
        .dump();
}

// Gives the signature the client accepts for a claim: the SHA-256 hex of uuid, tournament id, salt
// and coins, joined by hyphens. The coins are part of it, so an answer signed for 300 does not
// match a claim of 301.
std::string ClaimSignature(const std::string& uuid, int id, int coins) {
    return engine::Crypto::Sha256Hex(uuid + "-" + std::to_string(id) + "-" + kClaimSalt + "-" + std::to_string(coins));
}

class TournamentManagerTest : public ::testing::Test {
protected:
    TestHttpServer server;
    OnlineWorld world{server.BaseUrl()};
    TournamentManager* manager = world.tournaments;

    void SetUp() override {
        // Has to be set before an update, since the uuid is part of the path that rewards are
        // fetched from.
        Prefs::Set(PrefKey::Uuid, "U-42");
        // Open ones end at 300 and 200, closed ones at 100 and 50; one French.
        server.Route("GET", "/zorvic/tournaments.json",
                     {200, "[" + Tournament(1, kNow + 300, 0) + "," + Tournament(2, kNow + 200, 0) + "," +
                               Tournament(3, kNow - 100, 1) + "," + Tournament(4, kNow - 50, 1) + "," +
                               Tournament(5, kNow + 250, 0, "fr") + "]"});
        // The reward belongs to tournament 4, which is also in the list as closed, so merging must
        // not show it twice.
        server.Route("GET", "/zorvic/user/U-42/info",
                     {200, R"({"rewards":[{"rank":1,"reward":300,"score":9000,"tournament_id":4}],"scores":[]})"});
    }
    bool Update() { return world.AwaitUpdate(manager->UpdateData()); }
    std::vector<int> CarouselIds() {
        std::vector<int> ids;
        for (const auto& t : manager->TournamentCarouselle()) ids.push_back(t.tournament_id);
        return ids;
    }
};

TEST_F(TournamentManagerTest, CarouselShowsRewardsThenOpenSoonestEndingThenClosedAndIsIndexedByLanguage) {
    ASSERT_TRUE(Update());
    EXPECT_TRUE(manager->IsInitialize);
    EXPECT_FALSE(manager->IsUpdating);
    // 4 leads because of its reward, then come the open ones by end time, 2 at +200, 5 at +250 and
    // 1 at +300, then the closed 3.
    EXPECT_EQ(CarouselIds(), (std::vector<int>{4, 2, 5, 1, 3}));
    // The second update checks that the index is rebuilt and not extended; otherwise "en" would
    // hold eight ids instead of four.
    ASSERT_TRUE(Update());
    const auto& index = manager->TournamentCarouselleByLanguage();
    EXPECT_EQ(index.at("en"), (std::vector<int>{4, 2, 1, 3}));
    EXPECT_EQ(index.at("fr"), (std::vector<int>{5}));

    auto [rewarded, reward] = manager->GetDataForCaroussel(0);
    ASSERT_TRUE(rewarded && reward);
    EXPECT_EQ(rewarded->tournament_id, 4);
    EXPECT_EQ(reward->reward, 300);
    // Positions count within the device language: 1 is tournament 2, the second English one.
    auto [open, none] = manager->GetDataForCaroussel(1);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->tournament_id, 2);
    EXPECT_FALSE(none);
    // English has four entries, 0 to 3, so position 4 is just past the end and gives an empty
    // result.
    EXPECT_FALSE(manager->GetDataForCaroussel(4).first);

    // The cached copy is the list as fetched.
    const auto cached = FileUtils::GetStoredFileText(TournamentManager::PATH());
    ASSERT_TRUE(cached);
    std::string error;
    auto list = TournamentBO::ListFromJson(*cached, error);
    ASSERT_TRUE(list) << error;
    EXPECT_EQ(list->size(), 5u);
    // The French tournament is last in the fetched order, while the carousel has it third: sorting
    // does not reach the cached copy.
    EXPECT_EQ(list->at(4).list->language, "fr");
}

TEST_F(TournamentManagerTest, ARewardOfATournamentNoLongerListedBringsItsOwnRecordAndRanking) {
    server.Route("GET", "/zorvic/user/U-42/info",
                 {200, R"({"rewards":[{"rank":2,"reward":100,"score":9000,"tournament_id":9,
                          "tournament":{"tournament_id":9,"end_date":10,"closed":1,"list":{"language":"en"}}}]})"});
    server.Route("GET", "/zorvic/tournament_9.json", {200, R"([{"u":"Zed","r":1,"s":7000,"a":3}])"});
    ASSERT_TRUE(Update());
    // 9 is missing from the list and enters through the record inside its reward. 4 has no reward
    // in this answer, so it drops to the closed ones, behind 3, which ended earlier.
    EXPECT_EQ(CarouselIds(), (std::vector<int>{9, 2, 5, 1, 3, 4}));
    // The record in the reward has no ranking, so this row can only come from tournament_9.json.
    ASSERT_EQ(manager->TournamentCarouselle().front().ranking.size(), 1u);
    EXPECT_EQ(manager->TournamentCarouselle().front().ranking.front().u, "Zed");
}

TEST_F(TournamentManagerTest, ListsAndRankingsAsLargeAsTheHostPublishesLoadAndUnwinnableTournamentsAreLeftOut) {
    // A valid list of 1.35 MB (over the 1 MiB of an API answer), and a final ranking past 1 MiB.
    nlohmann::json big = nlohmann::json::parse(Tournament(1, kNow + 300, 0));
    big["list"]["answers"] = nlohmann::json::array();
    // Each entry takes 9 characters for the word, quotes and comma, plus its digits: 900000 +
    // 488890, about 1.39 million, enough for the size check below.
    for (int i = 0; i < 100000; ++i) big["list"]["answers"].push_back("ANSWER" + std::to_string(i));
    nlohmann::json unwinnable = nlohmann::json::parse(Tournament(2, kNow + 200, 0));
    // The second answer has only a space between its commas. One such answer is enough to leave
    // out the whole tournament, though "CAT" is fine.
    unwinnable["list"]["answers"] = {"CAT", "A, ,B"};
    nlohmann::json emoji = nlohmann::json::parse(Tournament(6, kNow + 200, 0));
    emoji["list"]["answers"] = {"CAT", "DOG \xF0\x9F\x90\xB6"};
    const std::string list = nlohmann::json::array({big, unwinnable, emoji}).dump();
    ASSERT_GT(list.size(), 1350000u);
    server.Route("GET", "/zorvic/tournaments.json", {200, list});
    nlohmann::json rows = nlohmann::json::array();
    for (int r = 1; r <= 30000; ++r) rows.push_back({{"u", "Player" + std::to_string(r)}, {"r", r}, {"s", 1000 + r}, {"a", 1}});
    server.Route("GET", "/zorvic/user/U-42/info",
                 {200, R"({"rewards":[{"rank":2,"reward":100,"score":9000,"tournament_id":9,
                          "tournament":{"tournament_id":9,"end_date":10,"closed":1,"list":{"language":"en"}}}]})"});
    ASSERT_GT(rows.dump().size(), size_t{1} << 20);
    server.Route("GET", "/zorvic/tournament_9.json", {200, rows.dump()});
    engine::Log::ClearLastLines();
    ASSERT_TRUE(Update());
    EXPECT_EQ(CarouselIds(), (std::vector<int>{9, 1}));
    EXPECT_EQ(manager->TournamentCarouselle().front().ranking.size(), rows.size());
    // The last entry is tournament 1, and the equal count shows that its long list was not cut
    // short.
    EXPECT_EQ(manager->TournamentCarouselle().back().list->answers.size(), big["list"]["answers"].size());
    EXPECT_NE(engine::Log::LastLines().find("tournament 2 left out: its list l2: answer \"A, ,B\" has an empty piece"),
              std::string::npos);
    EXPECT_NE(engine::Log::LastLines().find("tournament 6 left out"), std::string::npos);
}

TEST_F(TournamentManagerTest, AFailedUpdateEndsReadyAndKeepsWhatItHad) {
    ASSERT_TRUE(Update());
    const auto before = CarouselIds();
    server.Route("GET", "/zorvic/tournaments.json", {500, "oops"});
    server.Route("GET", "/zorvic/user/U-42/info", {500, "oops"});
    engine::Log::ClearLastLines();
    // Returns before the update is over, with the flag already cleared. The flag must come back
    // even though both requests fail, or whoever waits for it would wait for good.
    manager->Initialize();
    EXPECT_FALSE(manager->IsInitialize);
    EXPECT_TRUE(world.Until([&] { return manager->IsInitialize; }));
    EXPECT_FALSE(manager->IsUpdating);
    EXPECT_NE(engine::Log::LastLines().find("TournamentManager UpdateData Error"), std::string::npos);
    EXPECT_EQ(CarouselIds(), before);
    EXPECT_TRUE(manager->RewardBO());
}

TEST_F(TournamentManagerTest, ADeviceLanguageWithoutTournamentsGetsNone) {
    // The reward for tournament 4 is still answered, but neither this list nor the reward
    // describes that tournament, so it cannot fill the English carousel.
    server.Route("GET", "/zorvic/tournaments.json", {200, "[" + Tournament(5, kNow + 250, 0, "fr") + "]"});
    ASSERT_TRUE(Update());
    engine::Log::ClearLastLines();
    auto [tournament, reward] = manager->GetDataForCaroussel(0);
    EXPECT_FALSE(tournament);
    EXPECT_FALSE(reward);
    EXPECT_NE(engine::Log::LastLines().find("Not en tournament"), std::string::npos);
}

TEST_F(TournamentManagerTest, TheUnlockLevelIsTheRemoteValueTruncated) {
    // 12.9 tells truncation from rounding, which would give 13.
    world.remote->_RemoteSetting._Datas = {DataRemote(RemoteKEY::tournament_unlocked_level, "12.9")};
    EXPECT_EQ(TournamentManager::LevelTournamentUnlock(), 12);
}

TEST_F(TournamentManagerTest, AClaimIsPaidOnlyWithOurExactSignatureAndCreditedOnce) {
    std::atomic<int> claims = 0;
    std::string answer = ClaimSignature("U-42", 4, 300);
    // Upper case spells the same hash in other letters, so a refusal shows that the texts are
    // compared exactly. The cast is needed because toupper is undefined for negative char values.
    for (char& c : answer) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The handler holds answer by reference, so assigning it later changes what this route returns
    // without setting it again.
    server.Route("POST", "/zorvic/tournament/reward", [&](const TestHttpRequest&) {
        ++claims;
        return TestHttpResponse{200, nlohmann::json{{"signature", answer}}.dump()};
    });
    EXPECT_FALSE(world.Await(TournamentManager::ClaimReward(4, 300)));
    EXPECT_EQ(world.store->Pieces(), 0);
    EXPECT_EQ(server.Requests().back().body, R"({"user_uuid":"U-42","tournament_id":4,"error":"","signature":""})");

    answer = ClaimSignature("U-42", 4, 300);
    EXPECT_TRUE(world.Await(TournamentManager::ClaimReward(4, 300)));
    EXPECT_TRUE(world.Await(TournamentManager::ClaimReward(4, 300)));
    EXPECT_EQ(world.store->Pieces(), 300);
    // Three claims were made but two reached the server: once a reward is credited, a further
    // claim returns true without asking.
    EXPECT_EQ(claims, 2);
    // The paid reward is not offered again, even if the server still lists it.
    ASSERT_TRUE(Update());
    EXPECT_FALSE(manager->GetDataForCaroussel(0).second);
}

TEST_F(TournamentManagerTest, CoinsPaidByTheServerWhoseAnswerWasLostAreCollectedAtTheNextUpdate) {
    // A proxy in the way loses the server's answer: what comes back is no claim.
    server.Route("POST", "/zorvic/tournament/reward", {502, "<html>Bad Gateway</html>"});
    // The client has to remember this failed claim, because the next answer from the server no
    // longer lists the reward.
    EXPECT_FALSE(world.Await(TournamentManager::ClaimReward(4, 300)));
    EXPECT_EQ(world.store->Pieces(), 0);

    // The server paid and stops listing the reward; asking again gets its answer.
    server.Route("GET", "/zorvic/user/U-42/info", {200, R"({"rewards":[]})"});
    server.Route("POST", "/zorvic/tournament/reward",
                 {200, nlohmann::json{{"signature", ClaimSignature("U-42", 4, 300)}}.dump()});
    ASSERT_TRUE(Update());
    // The repeated claim may still be under way when the update ends, so the balance is polled.
    EXPECT_TRUE(world.Until([&] { return world.store->Pieces() == 300; }));
    EXPECT_TRUE(TournamentManager::IsRewardCredited(4));
    // Another update and a few frames give a second payment the chance to show; the balance must
    // stay at 300.
    ASSERT_TRUE(Update());
    world.env.Frames(5);
    EXPECT_EQ(world.store->Pieces(), 300);
}

TEST_F(TournamentManagerTest, FocusRegainUpdatesAndResendsScoresOfOpenTournaments) {
    // Tournament 2 is open and 3 is closed, so one score is posted and the other dropped, which
    // empties the queue.
    Prefs::Set(PrefKey::ScoresNotSend, "2,9000;3,8000;");
    server.Route("POST", "/zorvic/tournament/score", {200, R"({"rank":1})"});
    manager->OnApplicationFocus(false);
    EXPECT_FALSE(manager->IsUpdating);
    manager->OnApplicationFocus(true);
    // Already set when the call returns, before a frame has run.
    EXPECT_TRUE(manager->IsUpdating);
    // Both conditions are needed: the server counts the request before the client has handled the
    // answer and cleared the queue.
    ASSERT_TRUE(world.Until([&] { return server.Hits("/zorvic/tournament/score") == 1 && Prefs::Get(PrefKey::ScoresNotSend).empty(); }));
    world.env.Frames(5);
    EXPECT_EQ(server.Hits("/zorvic/tournament/score"), 1);
    // Counts on the score being the latest request, which holds because the resend comes after the
    // update's own requests.
    EXPECT_EQ(nlohmann::json::parse(server.Requests().back().body)["tournament_id"], 2);
}

}  // namespace
}  // namespace zorvic::test
