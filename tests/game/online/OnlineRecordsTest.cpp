/*
 * Checks the data records exchanged with the online service: their signatures, request bodies,
 * parsing of answers, and the rules they carry for attempts, prizes and rankings. Records sign a
 * text joined from their own fields and a constant, and the tests rebuild that text to compare the
 * hashes. Parsing starts from a record's defaults and overwrites what the answer contains.
 * Attempts, player name and avatar come from the preferences, so tests that depend on them set
 * those first.
 */
#include <gtest/gtest.h>

#include "engine/platform/Crypto.h"
#include "engine/platform/PreferenceStore.h"
#include "game/online/ClaimRewardBO.h"
#include "game/online/Crypto.h"
#include "game/online/PlayerBO.h"
#include "game/online/PlayerManager.h"
#include "game/online/RewardsBO.h"
#include "game/online/ScoreBO.h"
#include "game/online/TournamentBO.h"
#include "game/online/UtilsBO.h"
#include "game/online/OnlineWorld.h"
#include "game/common/PreferenceKeys.h"

namespace zorvic::test {
namespace {

class OnlineRecordsTest : public ::testing::Test {
protected:
    GameTestScene env{OnlineSettings("http://127.0.0.1:9")};
};

std::string Lower(std::string s) {
    // The cast is needed because passing a negative char to tolower is undefined, which bytes
    // above 127 can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST_F(OnlineRecordsTest, HashIsUpperCaseAndSignaturesAreItsLowerCaseOverTheirPreImages) {
    EXPECT_EQ(Crypto::ComputeSHA256Hash(""), "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");
    // The escaped bytes are "été" in UTF-8, so this pins down that the hash runs over the UTF-8
    // bytes. Only the wrapper writes upper case, while the signatures use lower case.
    EXPECT_EQ(Crypto::ComputeSHA256Hash("été"), [] {
        std::string hex = engine::Crypto::Sha256Hex("\xC3\xA9t\xC3\xA9");
        for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return hex;
    }());

    const PlayerBO ann("Ann", 3);
    EXPECT_EQ(ann.SignatureBeforeComputation(), std::string("<>-") + kPlayerSalt + "-Ann-3");
    EXPECT_EQ(ann.signature, engine::Crypto::Sha256Hex(std::string("<>-") + kPlayerSalt + "-Ann-3"));
    EXPECT_EQ(ann.signature, Lower(Crypto::ComputeSHA256Hash(ann.SignatureBeforeComputation())));

    // Without a name there is nothing to sign: the signature stays empty and the calculation
    // reports failure.
    PlayerBO nameless("", 3);
    EXPECT_TRUE(nameless.signature.empty());
    EXPECT_FALSE(nameless.CalculateSingature());

    // The signed text puts the score before the tournament id, the other way round from the
    // constructor's arguments.
    const ScoreBO score("U-1", 7, 83004, 1623672155);
    EXPECT_EQ(score.signature,
              engine::Crypto::Sha256Hex(std::string("U-1-83004-7-") + kScoreSalt + "-1623672155"));

    ClaimRewardBO claim("U-1", 7);
    // A claim is signed only when the amount is known, so the constructor leaves the signature
    // empty. A negative amount keeps its sign after the separator, hence the double dash.
    claim.CalculateSignature(-50);
    EXPECT_EQ(claim.SignatureBeforeComputation(-50), std::string("U-1-7-") + kClaimSalt + "--50");
    EXPECT_EQ(claim.signature, engine::Crypto::Sha256Hex(std::string("U-1-7-") + kClaimSalt + "--50"));
}

TEST_F(OnlineRecordsTest, RequestBodiesAreCompactInFieldOrder) {
    // A player's id and error appear only when needed: a set id brings the error along even if
    // empty, and an error alone comes without the id. Scores and claims write every field. The
    // text is compared whole, so order and spacing count.
    const PlayerBO ann("Ann", 3);
    EXPECT_EQ(ann.ToJson(), R"({"username":"Ann","avatar_id":3,"signature":")" + ann.signature + R"("})");
    EXPECT_EQ(PlayerBO("", 0).ToJson(), R"({"username":"","avatar_id":0,"signature":""})");
    PlayerBO known = ann;
    known.uuid = "U-1";
    EXPECT_EQ(known.ToJson(),
              R"({"username":"Ann","avatar_id":3,"signature":")" + ann.signature + R"(","uuid":"U-1","error":""})");
    PlayerBO refused = ann;
    refused.error = "x";
    EXPECT_EQ(refused.ToJson(), R"({"username":"Ann","avatar_id":3,"signature":")" + ann.signature + R"(","error":"x"})");

    const ScoreBO score("U-1", 7, 83004, 1623672155);
    EXPECT_EQ(score.ToJson(), R"({"user_uuid":"U-1","uuid":"","tournament_id":7,"score":83004,"ts":1623672155,"signature":")" +
                                  score.signature + R"(","rank":0,"updated_at":0,"error":""})");
    EXPECT_EQ(ClaimRewardBO("U-1", 7).ToJson(), R"({"user_uuid":"U-1","tournament_id":7,"error":"","signature":""})");
}

TEST_F(OnlineRecordsTest, AnswersMatchNamesInAnyCaseIgnoreUnknownMembersAndKeepDefaults) {
    std::string error;
    // Only rank and id are given, in odd letter case and with an unknown member beside them; the
    // fields checked after these two must keep their defaults.
    auto score = UtilsBO<ScoreBO>::Parse(R"({"RANK":4,"Uuid":"U-9","extra":[1,2]})", error);
    ASSERT_TRUE(score) << error;
    EXPECT_EQ(score->rank, 4);
    EXPECT_EQ(score->uuid, "U-9");
    EXPECT_EQ(score->tournament_id, 3);
    EXPECT_EQ(score->score, 32000);
    EXPECT_EQ(score->ts, 1623672155);
    EXPECT_EQ(score->user_uuid, "00000000-0000-0000-0000-000000000000");

    // An empty object in the ranking still makes a row, filled with the defaults of its own type.
    auto tournaments = UtilsBO<std::vector<TournamentBO>>::Parse(R"([{"ranking":[{}]}])", error);
    ASSERT_TRUE(tournaments) << error;
    const TournamentBO& t = tournaments->front();
    EXPECT_EQ(t.tournament_id, 10);
    EXPECT_EQ(t.background_color, "#01edd8");
    EXPECT_EQ(t.free_try_count, 4);
    EXPECT_EQ(t.lives_count, 2);
    EXPECT_EQ(t.ranking.front().u, "Pelgor");
    EXPECT_EQ(t.ranking.front().s, 9542000);
    EXPECT_EQ(t.ranking.front().a, 112);

    auto rewards = UtilsBO<RewardsBO>::Parse(
        R"({"rewards":[{"rank":2,"reward":250,"score":9000,"tournament_id":5,"tournament":{"tournament_id":5}}],"scores":[]})",
        error);
    ASSERT_TRUE(rewards) << error;
    EXPECT_EQ(rewards->rewards.front().reward, 250);
    EXPECT_EQ(rewards->rewards.front().tournament->tournament_id, 5);

    // The string is shared by all the parses, so it is emptied before the failures are told apart.
    // Empty text gives no record and no message, while valid JSON of the wrong shape gives a
    // message.
    error.clear();
    EXPECT_FALSE(UtilsBO<ScoreBO>::Parse("", error));
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(UtilsBO<ScoreBO>::Parse("[1]", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(OnlineRecordsTest, AnalyseResponseTestsTheNamesInOrder) {
    // The first name that matches decides, so an answer containing both username errors counts as
    // invalid. The comparison minds letter case: "Invalid_Username" is an unknown error, and
    // "ERROR" is not seen as an error at all.
    const std::pair<const char*, ResponseBO> cases[] = {
        {R"({"username":"Ann","uuid":"U"})", ResponseBO::success},
        {R"({"error":""})", ResponseBO::unknown},
        {R"({"error":"invalid_username unavailable_username"})", ResponseBO::invalid_username},
        {R"({"error":"unavailable_username"})", ResponseBO::unavailable_username},
        {R"({"error":"bad_request"})", ResponseBO::bad_request},
        {R"({"error":"Invalid_Username"})", ResponseBO::unknown},
        {R"({"ERROR":"bad_request"})", ResponseBO::success},
    };
    for (auto [text, expected] : cases) EXPECT_EQ(PlayerManager::AnalyseResponse(text), expected) << text;
}

TEST_F(OnlineRecordsTest, TheAnswerLogKeepsAccountValuesOut) {
    engine::Log::ClearLastLines();
    PlayerManager::AnalyseResponse(R"({"username":"Ann","signature":"abc123","uuid":"U-secret"})");
    EXPECT_EQ(engine::Log::LastLines().find("U-secret"), std::string::npos);
    EXPECT_EQ(engine::Log::LastLines().find("abc123"), std::string::npos);
    // Makes sure that the answer was logged at all; otherwise the two checks above would pass on
    // an empty log.
    EXPECT_NE(engine::Log::LastLines().find("AnalyseResponseCreateUser ==> "), std::string::npos);
}

TEST_F(OnlineRecordsTest, FreeAttemptsCountDownFromTheTournamentsOwnCount) {
    TournamentBO seven;
    seven.tournament_id = 7;
    // A count of zero still allows one attempt. Using it stores -1, and only a value below zero
    // means that none is left.
    seven.free_try_count = 0;
    EXPECT_TRUE(seven.HasAttempt());
    seven.UseAttempt();
    EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("FREEATTEMPTLEFT_TOURNAMENT_7"), -1);
    EXPECT_FALSE(seven.HasAttempt());

    TournamentBO four;
    four.tournament_id = 8;
    // Nothing is stored yet for this id, so the tournament's own count of 4 applies. Each use
    // writes the new value under a key that ends with the id, so tournaments do not share
    // attempts.
    EXPECT_EQ(four.AttemptLeft(), 4);
    four.UseAttempt();
    EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("FREEATTEMPTLEFT_TOURNAMENT_8"), 3);
    EXPECT_EQ(four.AttemptLeft(), 3);
    EXPECT_TRUE(four.HasAttempt());

    EXPECT_EQ(four.firstPlaceReward(), 300);
    EXPECT_EQ(four.secondPlaceReward(), 250);
    EXPECT_EQ(four.thirdPlaceReward(), 200);
    EXPECT_EQ(four.top10Reward(), 150);
    EXPECT_EQ(four.top25Reward(), 100);
    EXPECT_EQ(four.top50Reward(), 50);
    // Each pair of hex digits in the default "#01edd8" is divided by 255: 01 is 1, ed is 237 and
    // d8 is 216.
    const engine::Color color = four.Color();
    EXPECT_NEAR(color.r, 1.0 / 255, 1e-4);
    EXPECT_NEAR(color.g, 237.0 / 255, 1e-4);
    EXPECT_NEAR(color.b, 216.0 / 255, 1e-4);
}

using Rows = std::vector<RankBO>;
// Writes each row as name:rank:time with a space after it, so a whole ranking can be compared as
// one text. The avatar is left out and needs its own check.
std::string Describe(const Rows& rows) {
    std::string text;
    for (const RankBO& r : rows) text += r.u + ":" + std::to_string(r.r) + ":" + std::to_string(r.s) + " ";
    return text;
}

TEST_F(OnlineRecordsTest, NewScoreRanksThePlayersTimeAmongTheOthers) {
    Prefs::Set(PrefKey::UserName, "Me");
    Prefs::Set(PrefKey::AvatarId, 5);
    const Rows abc = {{"A", 1, 10000, 1}, {"B", 2, 20000, 1}, {"C", 3, 30000, 1}};
    // A new time goes behind equal ones and shares their rank: 20000 puts the player after B, both
    // second, and C drops from 3 to 4. On an improvement from 8000 to 5500 the player passes B
    // alone, so B goes from 2 to 3 while C keeps 4.
    const struct {
        Rows before;
        int64_t time;
        const char* after;
    } cases[] = {
        {{}, 42000, "Me:1:42000 "},
        {abc, 20000, "A:1:10000 B:2:20000 Me:2:20000 C:4:30000 "},
        {abc, 5000, "Me:1:5000 A:2:10000 B:3:20000 C:4:30000 "},
        {abc, 40000, "A:1:10000 B:2:20000 C:3:30000 Me:4:40000 "},
        // The player's own row: a worse or equal time changes nothing...
        {{{"A", 1, 5000, 1}, {"Me", 2, 8000, 5}, {"C", 3, 12000, 1}}, 9000, "A:1:5000 Me:2:8000 C:3:12000 "},
        {{{"A", 1, 5000, 1}, {"Me", 2, 8000, 5}, {"C", 3, 12000, 1}}, 8000, "A:1:5000 Me:2:8000 C:3:12000 "},
        // ...a better one moves that row up, and only the rows it passes move down.
        {{{"A", 1, 5000, 1}, {"B", 2, 6000, 1}, {"Me", 3, 8000, 5}, {"C", 4, 12000, 1}}, 4000,
         "Me:1:4000 A:2:5000 B:3:6000 C:4:12000 "},
        {{{"A", 1, 5000, 1}, {"B", 2, 6000, 1}, {"Me", 3, 8000, 5}, {"C", 4, 12000, 1}}, 5500,
         "A:1:5000 Me:2:5500 B:3:6000 C:4:12000 "},
    };
    for (const auto& c : cases) {
        TournamentBO t;
        t.ranking = c.before;
        t.NewScore(c.time);
        EXPECT_EQ(Describe(t.ranking), c.after) << Describe(c.before) << "+ " << c.time;
    }
    TournamentBO empty;
    empty.NewScore(42000);
    // A row created for the player takes the avatar stored in the preferences.
    EXPECT_EQ(empty.ranking.front().a, 5);
}

}  // namespace
}  // namespace zorvic::test
