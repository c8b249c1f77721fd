/*
 * Answers the game's player, score, user-info and reward requests, and runs tournaments from
 * creation to final results. A request body is parsed strictly and its signature checked before
 * the database is touched; the work then runs in a transaction whose body may be executed twice,
 * so outputs captured from outside are assigned afresh inside it. Scores are times, and lower is
 * better. While a tournament is open its ranks come from the rank tree; closing it freezes the
 * times, writes the results in chunks and then drops the tree. Listeners are told of public
 * changes after the commit.
 */
#include "server/GameService.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "server/Catalogue.h"
#include "server/Crypto.h"
#include "server/RankIndex.h"
#include "server/Username.h"

namespace zorvic::server {
namespace {

using Json = nlohmann::ordered_json;

Answer Error(int status, const char* name) { return Answer{status, Json{{"error", name}}}; }

// Request objects have nine members at most; a wider one is refused before
// it is built, since each member inserted into an ordered object is compared
// with all the members before it (quadratic in the object's width).
constexpr size_t kMaxMembers = 64;

// Walks the JSON without building it and stops at the first object that is too wide. The callbacks
// for plain values accept everything, since width is the one thing measured here.
class WidthCheck final : public nlohmann::json_sax<Json> {
public:
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override {
        // One counter for each open object, innermost last, so a nested object does not add to the
        // width of the one around it.
        members_.push_back(0);
        return true;
    }
    // The 65th member of an object returns false, which ends the parse. Repeated names count too,
    // as the parser reports each key it reads.
    bool key(string_t&) override { return ++members_.back() <= kMaxMembers; }
    bool end_object() override {
        members_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    std::vector<size_t> members_;
};

// Parses twice: first for width, then to build the value. Malformed text, a too wide object and
// valid JSON that is not an object, such as [1], all give nullopt; nothing is thrown for bad
// syntax.
std::optional<Json> ParseObject(const std::string& body) {
    WidthCheck check;
    if (!Json::sax_parse(body, &check, nlohmann::detail::input_format_t::json, true, false)) return std::nullopt;
    Json json = Json::parse(body, nullptr, false);
    if (!json.is_object()) return std::nullopt;
    return json;
}

// Account ids are matched whatever their letter case (RFC 4122): stored and
// looked up in lower case, while answers and signatures keep the text sent.
std::string UuidKey(std::string uuid) {
    // The cast to unsigned char is needed because tolower is undefined for negative char values,
    // which bytes above 127 can be.
    for (char& c : uuid) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return uuid;
}

// Strict members: a present member of the wrong type fails, and so does a
// required one that is absent. Integers must fit 32 bits, as the game's do.
bool GetString(const Json& o, const char* name, std::string& out, bool required) {
    const auto it = o.find(name);
    // An absent optional member leaves `out` as the caller initialised it. A member present as
    // null is not a string and fails.
    if (it == o.end()) return !required;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

// Follows the rules of GetString for absent members. A number written as 5.0 is a floating-point
// value in this library and is refused, even though it is whole.
bool GetInt32(const Json& o, const char* name, int64_t& out, bool required) {
    const auto it = o.find(name);
    if (it == o.end()) return !required;
    if (!it->is_number_integer()) return false;
    // The parser stores non-negative integers as unsigned, so they are compared as unsigned before
    // the conversion: 2147483647 passes, 2147483648 fails, and a value near the 64-bit limit
    // cannot wrap to a negative one.
    if (it->is_number_unsigned()) {
        if (it->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int64_t>(it->get<uint64_t>());
        return true;
    }
    const int64_t value = it->get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return false;
    out = value;
    return true;
}

// TournamentFromRow reads these columns by position, so a change in their order or number must be
// made in both places.
constexpr const char* kTournamentColumns =
    "tournament_id, language, list_json, start_date, end_date, closed, background_color, coin_cost,"
    " free_try_count, answer_count, bonus_tile_count, fake_tile_count, lives_count, renew, results_complete";

Tournament TournamentFromRow(const Row& r) {
    Tournament t;
    t.id = r.Int(0);
    t.language = r.Text(1);
    // Exceptions are off: unreadable list text gives a discarded JSON value instead of making the
    // whole query fail.
    t.list = Json::parse(r.Text(2), nullptr, false);
    t.startDate = r.Int(3);
    t.endDate = r.Int(4);
    t.closed = static_cast<int>(r.Int(5));
    t.color = r.Text(6);
    t.coinCost = r.Int(7);
    t.freeTries = r.Int(8);
    t.answerCount = r.Int(9);
    t.bonusTiles = r.Int(10);
    t.fakeTiles = r.Int(11);
    t.lives = r.Int(12);
    t.renew = r.Int(13) != 0;
    t.resultsComplete = r.Int(14) != 0;
    return t;
}

// Competition ranks of times fed best first: equal times share a rank and
// the next time takes its place count (1, 2, 2, 4).
class CompetitionRank {
public:
    int64_t Next(int64_t score) {
        // Times 30, 41, 41, 55 give ranks 1, 2, 2, 4: the second 41 keeps rank 2, and 55 comes
        // after three times already seen. The test on seen_ makes the first time rank 1 even if it
        // equals the initial previous_.
        if (seen_ == 0 || score != previous_) rank_ = seen_ + 1;
        previous_ = score;
        ++seen_;
        return rank_;
    }

private:
    int64_t seen_ = 0;
    int64_t rank_ = 0;
    int64_t previous_ = 0;
};

// Results are inserted by statements of these row counts, largest first, so
// a handful of statement texts serve every chunk size.
constexpr size_t kInsertSizes[] = {256, 64, 16, 4, 1};

struct ResultRow {
    std::string uuid;
    int64_t rank, score, reward;
};

// Writes the rows in multi-row statements, taking the largest size that still fits: 90 rows go out
// as 64, 16, 4, 4, 1 and 1. The final size of 1 guarantees that no remainder is left.
void InsertResults(Transaction& tx, int64_t tournament, const std::vector<ResultRow>& rows) {
    size_t next = 0;
    for (const size_t size : kInsertSizes) {
        while (rows.size() - next >= size) {
            std::string sql = "INSERT INTO results (tournament_id, uuid, rank, score, reward, claimed_at) VALUES ";
            Params params{tournament};
            for (size_t i = 0; i < size; ++i) {
                const ResultRow& r = rows[next + i];
                // Parameter $1 is the tournament, shared by all rows of the statement; each row
                // adds four more. The first row therefore uses $2 to $5 and the second starts at
                // $6.
                const size_t at = params.size() + 1;
                sql += (i ? ", ($1, $" : "($1, $") + std::to_string(at) + ", $" + std::to_string(at + 1) + ", $" +
                       std::to_string(at + 2) + ", $" + std::to_string(at + 3) + ", 0)";
                params.insert(params.end(), {r.uuid, r.rank, r.score, r.reward});
            }
            // A close resumed after a crash finds its first rows already there.
            tx.Execute(sql + " ON CONFLICT DO NOTHING", params);
            next += size;
        }
    }
}

// Rewards, scores and nested ranking rows of one user-info answer.
constexpr int kInfoRows = 50;

const char* const kPalette[] = {"#01edd8", "#7b5cff", "#ff5c8a", "#ffb300", "#2ecc71", "#3498db"};

}  // namespace

// With a coin cost of 10, rank 1 earns 60, rank 10 earns 30, rank 25 earns 20, rank 50 earns 10
// and rank 51 nothing. Players who share a rank each get its full reward, because WriteResults
// calls this for every row.
int64_t RewardForRank(int64_t rank, int64_t coinCost) {
    if (rank == 1) return 6 * coinCost;
    if (rank == 2) return 5 * coinCost;
    if (rank == 3) return 4 * coinCost;
    if (rank >= 4 && rank <= 10) return 3 * coinCost;
    if (rank >= 11 && rank <= 25) return 2 * coinCost;
    if (rank >= 26 && rank <= 50) return coinCost;
    return 0;
}

// Ranking rows use one-letter keys, which keeps long rankings short. The members appear in the
// order written here, since the JSON type is an ordered one.
Json TournamentJson(const Tournament& t, const std::vector<RankRow>& ranking) {
    Json rows = Json::array();
    for (const RankRow& row : ranking) rows.push_back(Json{{"u", row.name}, {"r", row.rank}, {"s", row.score}, {"a", row.avatar}});
    return Json{{"tournament_id", t.id},
                {"start_date", t.startDate},
                {"end_date", t.endDate},
                {"closed", t.closed},
                {"background_color", t.color},
                {"coin_cost", t.coinCost},
                {"free_try_count", t.freeTries},
                {"answer_count", t.answerCount},
                {"bonus_tile_count", t.bonusTiles},
                {"fake_tile_count", t.fakeTiles},
                {"lives_count", t.lives},
                {"list", t.list},
                {"ranking", rows}};
}

// The database, the clock and the catalogue are not owned and must outlive the service. A null
// catalogue is allowed: seeding then makes nothing, and closed tournaments get no successor.
GameService::GameService(Database& db, const Clock& clock, Settings settings, ServiceOptions options,
                         const Catalogue* catalogue)
    : db_(db), clock_(clock), settings_(std::move(settings)), options_(options), catalogue_(catalogue) {}

// Called after the transaction has ended, so a listener that reads the database sees the change.
// Having no listener set is fine.
void GameService::Changed() {
    if (onPublicChange_) onPublicChange_();
}

// Registers a player under a new account id. The client signs without an id, with "<>" in its
// place; the answer carries a second signature over the issued id, made from the same salt, name
// and avatar.
Answer GameService::CreatePlayer(const std::string& body) {
    const std::optional<Json> o = ParseObject(body);
    if (!o) return Error(400, "bad_request");
    std::string username, signature, uuid, error;
    int64_t avatar = 0;
    if (!GetString(*o, "username", username, false) || !GetInt32(*o, "avatar_id", avatar, true) ||
        !GetString(*o, "signature", signature, false) || !GetString(*o, "uuid", uuid, false) ||
        !GetString(*o, "error", error, false))
        return Error(400, "bad_request");
    const std::optional<std::string> key = UsernameKey(username);
    if (!key) return Error(400, "invalid_username");
    // A client asking for an account must not bring an id of its own; an empty one is accepted.
    if (!uuid.empty() || avatar < 0) return Error(400, "bad_request");
    const std::string tail = "-" + settings_.playerSalt + "-" + username + "-" + std::to_string(avatar);
    if (!SignatureMatches(signature, Sha256Hex("<>" + tail))) return Error(400, "bad_request");

    const std::string newUuid = NewUuidV4();
    // Signs the id in the letter case that is sent back, while the table stores its lower-case
    // key. Signing the key instead would give a signature that does not fit the id in the answer.
    const std::string issued = Sha256Hex(newUuid + tail);
    int64_t inserted = 0;
    db_.Run([&](Transaction& tx) {
        // The unique name_key decides who gets a name. Two requests for the same name cannot both
        // insert, so no earlier lookup is needed, and the one that changes no row is answered with
        // 409.
        inserted = tx.Execute(
            "INSERT INTO players (uuid, username, name_key, avatar_id, signature, created_at)"
            " VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT DO NOTHING",
            {UuidKey(newUuid), username, *key, avatar, issued, clock_.Now()});
    });
    if (inserted == 0) return Error(409, "unavailable_username");
    return Answer{200, Json{{"username", username}, {"avatar_id", avatar}, {"signature", issued}, {"uuid", newUuid}}};
}

// Takes a signed time for an open tournament and answers with the player's best time and its rank.
// Inside the transaction the order is: record the stamp, lock the held time, store an improvement,
// work out the rank, then update the rank tree.
Answer GameService::PostScore(const std::string& body) {
    const std::optional<Json> o = ParseObject(body);
    if (!o) return Error(400, "bad_request");
    std::string userUuid, signature, uuid, error;
    int64_t tournamentId = 0, score = 0, ts = 0, rank = 0, updatedAt = 0;
    if (!GetString(*o, "user_uuid", userUuid, true) || !GetInt32(*o, "tournament_id", tournamentId, true) ||
        !GetInt32(*o, "score", score, true) || !GetInt32(*o, "ts", ts, true) ||
        !GetString(*o, "signature", signature, true) || !GetString(*o, "uuid", uuid, false) ||
        !GetString(*o, "error", error, false) || !GetInt32(*o, "rank", rank, false) ||
        !GetInt32(*o, "updated_at", updatedAt, false))
        return Error(400, "bad_request");
    // Times must be positive. The code below relies on it: 0 tells the rank tree that there was no
    // earlier time, and WriteResults starts paging from 0.
    if (!LooksLikeUuid(userUuid) || score <= 0) return Error(400, "bad_request");
    // Built from the id exactly as sent, because the client signed that text; the lower-case key
    // would break signatures over upper-case ids.
    const std::string preimage = userUuid + "-" + std::to_string(score) + "-" + std::to_string(tournamentId) + "-" +
                                 settings_.scoreSalt + "-" + std::to_string(ts);
    if (!SignatureMatches(signature, Sha256Hex(preimage))) return Error(400, "bad_request");
    const int64_t now = clock_.Now();
    // The window reaches both ways, so a clock that runs ahead is refused like one that lags.
    // PruneNonces depends on this limit when it deletes old stamps.
    if (std::llabs(now - ts) > options_.timestampWindow) return Error(400, "stale_timestamp");

    const std::string key = UuidKey(userUuid);
    Answer answer;
    bool improved = false;
    db_.Run([&](Transaction& tx) {
        improved = false;
        // Every statement is a round trip on PostgreSQL. The stamp is taken
        // in one, only for an open tournament (its row share locked against a
        // concurrent close) and a known account; a refused post learns why
        // afterwards, in the order the answers rank.
        if (tx.Execute("INSERT INTO score_nonces (uuid, tournament_id, ts, accepted_at)"
                       " SELECT $1, t.tournament_id, $3, $4 FROM tournaments t"
                       " WHERE t.tournament_id = $2 AND t.closed = 0 AND t.start_date <= $4 AND $4 < t.end_date"
                       " AND EXISTS (SELECT 1 FROM players p WHERE p.uuid = $1)" + db_.ShareLock() +
                           " ON CONFLICT DO NOTHING",
                       {key, tournamentId, ts, now}) == 0) {
            // No stamp was recorded, so the checks are repeated one by one: unknown tournament,
            // closed or outside its dates, unknown account. If none applies, the same player,
            // tournament and ts were already there, which makes the post a replay whatever its
            // score.
            const auto found = tx.Query("SELECT closed, start_date, end_date,"
                                        " (SELECT COUNT(*) FROM players WHERE uuid = $2)"
                                        " FROM tournaments WHERE tournament_id = $1",
                                        {tournamentId, key});
            if (found.empty()) return void(answer = Error(404, "unknown_tournament"));
            const Row& t = found[0];
            if (t.Int(0) != 0 || now < t.Int(1) || now >= t.Int(2)) return void(answer = Error(409, "tournament_closed"));
            if (t.Int(3) == 0) return void(answer = Error(400, "bad_request"));
            return void(answer = Error(409, "replayed_score"));
        }
        // The player's row is locked before it changes, so the rank tree
        // learns the exact time it replaced. The same statement counts the
        // players better than the best of the held and the posted time: the
        // player's own move never changes that count, and the tree's shared
        // upper rows are locked last, for the commit only.
        const std::string heldSql =
            "SELECT s.score, s.ts, s.signature, s.updated_at, " +
            rank_index::BetterSubquery("s.tournament_id", "CASE WHEN s.score < $3 THEN s.score ELSE $3 END") +
            " FROM scores s WHERE s.tournament_id = $1 AND s.uuid = $2" + db_.UpdateLock();
        // Column 4 counts the players ahead of the better of the two times. With 80 held and 60
        // posted it counts those ahead of 60; with 90 posted, those ahead of 80. Adding one gives
        // the rank for either outcome.
        std::vector<Row> held = tx.Query(heldSql, {tournamentId, key, score});
        if (held.empty()) {
            improved = tx.Execute("INSERT INTO scores (tournament_id, uuid, score, ts, signature, updated_at)"
                                  " VALUES ($1, $2, $3, $4, $5, $6) ON CONFLICT DO NOTHING",
                                  {tournamentId, key, score, ts, signature, now}) > 0;
            // Else another post of the same player inserted it first.
            if (!improved) held = tx.Query(heldSql, {tournamentId, key, score});
        }
        // An equal time is no improvement: the older row keeps its updated_at, and with it its
        // place among equal times.
        if (!held.empty() && score < held[0].Int(0)) {
            tx.Execute("UPDATE scores SET score = $3, ts = $4, signature = $5, updated_at = $6"
                       " WHERE tournament_id = $1 AND uuid = $2",
                       {tournamentId, key, score, ts, signature, now});
            improved = true;
        }
        // A slower post is still answered with 200, but with the held time and the ts and
        // signature that belong to it, not the posted ones.
        const Row best = improved ? Row{{std::to_string(score), std::to_string(ts), signature, std::to_string(now)}}
                                  : held.at(0);
        rank = (held.empty() ? rank_index::Better(tx, tournamentId, score) : held[0].Int(4)) + 1;
        // Comes after the rank is known. The old time must be exactly the one replaced, or the
        // tree's counts drift away from the scores table.
        if (improved) rank_index::Move(tx, tournamentId, held.empty() ? 0 : held[0].Int(0), score);
        answer = Answer{200, Json{{"user_uuid", userUuid},
                                  {"uuid", userUuid},
                                  {"tournament_id", tournamentId},
                                  {"score", best.Int(0)},
                                  {"ts", best.Int(1)},
                                  {"signature", best.Text(2)},
                                  {"rank", rank},
                                  {"updated_at", best.Int(3)}}};
    });
    // An improvement below the published rows changes nothing others can see: with rankingRows at
    // 100, a move from rank 200 to 120 notifies nobody.
    if (improved && rank <= options_.rankingRows) Changed();
    return answer;
}

// Lists a player's unclaimed rewards and latest scores. An empty id belongs to a player without an
// account and gets two empty lists; a well-formed but unknown id gets the same.
Answer GameService::UserInfo(const std::string& uuid) {
    Json rewards = Json::array();
    Json scores = Json::array();
    if (uuid.empty()) return Answer{200, Json{{"rewards", rewards}, {"scores", scores}}};
    if (!LooksLikeUuid(uuid)) return Error(400, "bad_request");
    const std::string key = UuidKey(uuid);
    db_.Read([&](Transaction& tx) {
        rewards = Json::array();
        scores = Json::array();
        // Bounded so the answer stays far below the game's 1 MiB limit: the
        // newest rewards first, older ones listed once these are claimed; the
        // game fetches a full ranking from the content host anyway.
        const auto owed = tx.Query("SELECT tournament_id, rank, reward, score FROM results"
                                   " WHERE uuid = $1 AND reward > 0 AND claimed_at = 0"
                                   " ORDER BY tournament_id DESC LIMIT $2",
                                   {key, static_cast<int64_t>(kInfoRows)});
        for (const Row& r : owed) {
            const std::optional<Tournament> t = ReadTournament(tx, r.Int(0));
            if (!t) continue;
            rewards.push_back(Json{{"rank", r.Int(1)},
                                   {"reward", r.Int(2)},
                                   {"score", r.Int(3)},
                                   {"tournament", TournamentJson(*t, RankingIn(tx, *t, kInfoRows))},
                                   {"tournament_id", t->id}});
        }
        // A final rank once the tournament has its results, the live one before.
        const auto played = tx.Query(
            "SELECT s.tournament_id, s.score, s.ts, s.signature, s.updated_at, r.rank,"
            " CASE WHEN r.rank IS NULL THEN " + rank_index::BetterSubquery("s.tournament_id", "s.score") + " END"
            " FROM scores s LEFT JOIN results r ON r.tournament_id = s.tournament_id AND r.uuid = s.uuid"
            " WHERE s.uuid = $1 ORDER BY s.updated_at DESC, s.tournament_id DESC LIMIT $2",
            {key, static_cast<int64_t>(kInfoRows)});
        for (const Row& r : played) {
            // Column 5 is NULL, read as "", until the player has a results row; then the count of
            // better players plus one is used. The CASE in the query skips that count where a
            // final rank exists.
            const int64_t rank = r.Text(5).empty() ? r.Int(6) + 1 : r.Int(5);
            scores.push_back(Json{{"user_uuid", uuid},
                                  {"uuid", uuid},
                                  {"tournament_id", r.Int(0)},
                                  {"score", r.Int(1)},
                                  {"ts", r.Int(2)},
                                  {"signature", r.Text(3)},
                                  {"rank", rank},
                                  {"updated_at", r.Int(4)}});
        }
    });
    return Answer{200, Json{{"rewards", rewards}, {"scores", scores}}};
}

// Marks a reward as claimed and returns a signature over its amount. A wrong tournament, a player
// without a result and a reward of zero all give the same 404.
Answer GameService::ClaimReward(const std::string& body) {
    const std::optional<Json> o = ParseObject(body);
    if (!o) return Error(400, "bad_request");
    std::string userUuid, error, signature;
    int64_t tournamentId = 0;
    if (!GetString(*o, "user_uuid", userUuid, true) || !GetInt32(*o, "tournament_id", tournamentId, true) ||
        !GetString(*o, "error", error, false) || !GetString(*o, "signature", signature, false))
        return Error(400, "bad_request");
    if (!LooksLikeUuid(userUuid)) return Error(400, "bad_request");
    const std::string key = UuidKey(userUuid);
    std::optional<int64_t> paid;
    db_.Run([&](Transaction& tx) {
        paid.reset();
        const auto rows = tx.Query("SELECT reward, claimed_at FROM results WHERE tournament_id = $1 AND uuid = $2",
                                   {tournamentId, key});
        if (rows.empty() || rows[0].Int(0) <= 0) return;
        // Paid once: a repeated claim finds it marked and gets the same answer.
        if (rows[0].Int(1) == 0)
            tx.Execute("UPDATE results SET claimed_at = $3 WHERE tournament_id = $1 AND uuid = $2 AND claimed_at = 0",
                       {tournamentId, key, std::max<int64_t>(clock_.Now(), 1)});
        paid = rows[0].Int(0);
    });
    if (!paid) return Error(404, "no_reward");
    // Contains no time or random part, so repeating the same request yields the same signature.
    const std::string preimage =
        userUuid + "-" + std::to_string(tournamentId) + "-" + settings_.claimSalt + "-" + std::to_string(*paid);
    return Answer{200, Json{{"user_uuid", userUuid}, {"tournament_id", tournamentId}, {"signature", Sha256Hex(preimage)}}};
}

// Runs in the caller's transaction and so sees its uncommitted changes; CloseTournament relies on
// that to read the row it has just closed.
std::optional<Tournament> GameService::ReadTournament(Transaction& tx, int64_t id) {
    const auto rows =
        tx.Query(std::string("SELECT ") + kTournamentColumns + " FROM tournaments WHERE tournament_id = $1", {id});
    if (rows.empty()) return std::nullopt;
    return TournamentFromRow(rows[0]);
}

// The tournament starts now and ends `duration` seconds later. results_complete keeps its column
// default of 1 while the tournament is open, so that flag says something only together with
// `closed`.
int64_t GameService::InsertTournament(Transaction& tx, const TournamentSpec& s) {
    const int64_t now = clock_.Now();
    return tx
        .Query("INSERT INTO tournaments (language, list_json, start_date, end_date, closed, background_color,"
               " coin_cost, free_try_count, answer_count, bonus_tile_count, fake_tile_count, lives_count, renew)"
               " VALUES ($1, $2, $3, $4, 0, $5, $6, $7, $8, $9, $10, $11, $12) RETURNING tournament_id",
               {s.language, s.list.dump(), now, now + s.duration, s.color, s.coinCost, s.freeTries, s.answerCount,
                s.bonusTiles, s.fakeTiles, s.lives, s.renew ? 1 : 0})
        .at(0)
        .Int(0);
}

int64_t GameService::CreateTournament(const TournamentSpec& spec) {
    int64_t id = 0;
    db_.Run([&](Transaction& tx) { id = InsertTournament(tx, spec); });
    Changed();
    return id;
}

// Builds the settings for an automatic tournament, or none when there is no catalogue or no list
// in the language. The result renews itself when it closes.
std::optional<TournamentSpec> GameService::AutoSpec(Transaction& tx, const std::string& language) {
    if (!catalogue_) return std::nullopt;
    const std::vector<Json> lists = catalogue_->ListsOf(language);
    if (lists.empty()) return std::nullopt;
    // Each renewal takes the next list of the language, round robin.
    const int64_t made =
        tx.Query("SELECT COUNT(*) FROM tournaments WHERE language = $1", {language}).at(0).Int(0);
    // With three lists and seven tournaments made so far, 7 % 3 = 1 picks the second list. Closed
    // tournaments count as well, so deleting rows would shift the rotation.
    const Json& list = lists[static_cast<size_t>(made) % lists.size()];
    TournamentSpec spec;
    spec.language = language;
    spec.list = list;
    spec.duration = options_.autoDuration;
    // A tournament cannot ask for more answers than its list holds.
    spec.answerCount = std::min<int64_t>(spec.answerCount, static_cast<int64_t>(list["answers"].size()));
    // Counted over all languages and inside the transaction, so tournaments seeded together take
    // successive colours.
    const int64_t all = tx.Query("SELECT COUNT(*) FROM tournaments").at(0).Int(0);
    spec.color = kPalette[static_cast<size_t>(all) % std::size(kPalette)];
    spec.renew = true;
    return spec;
}

// Closes one tournament and, if it renews, creates its successor in the same transaction, so one
// never commits without the other. Returns false when the tournament is unknown or already closed.
// Results follow in later transactions; until they are complete, results_complete stays 0 and
// CloseDue can pick the work up again.
bool GameService::CloseTournament(int64_t id) {
    std::optional<Tournament> t;
    db_.Run([&](Transaction& tx) {
        t.reset();
        // The update takes the row's write lock first, so two closers (or a
        // score post holding its share lock) run one after the other.
        if (tx.Execute("UPDATE tournaments SET closed = 1, results_complete = 0 WHERE tournament_id = $1 AND closed = 0",
                       {id}) == 0)
            return;
        t = ReadTournament(tx, id);
        if (t->renew) {
            if (const std::optional<TournamentSpec> next = AutoSpec(tx, t->language)) {
                TournamentSpec spec = *next;
                // The price and the play settings carry over from the closed tournament; the list,
                // duration, answer count and colour come from AutoSpec.
                spec.coinCost = t->coinCost;
                spec.freeTries = t->freeTries;
                spec.bonusTiles = t->bonusTiles;
                spec.fakeTiles = t->fakeTiles;
                spec.lives = t->lives;
                InsertTournament(tx, spec);
            }
        }
    });
    if (!t) return false;
    WriteResults(*t);
    Changed();
    return true;
}

// Pages through the scores by (score, updated_at, uuid), the key of the last row being the start
// of the next page. A resumed run begins again at the first row, gets the same ranks from the
// unchanged times, and skips the rows already inserted.
void GameService::WriteResults(const Tournament& t) {
    // One pass over the frozen times, best first, in short transactions: the
    // SQLite writer is never held for long, and a close cut short resumes.
    // The live ranks already equal the final ones, so readers see the same
    // ranks while this runs.
    CompetitionRank ranks;
    struct {
        int64_t score = 0, updatedAt = 0;
        std::string uuid;
    } after;
    // A positive closeChunkRows overrides the back-end's own step size.
    const int64_t step = options_.closeChunkRows > 0 ? options_.closeChunkRows : db_.StepRows();
    for (bool more = true; more;) {
        db_.Run([&](Transaction& tx) {
            // Works on a copy so that a repeated body does not count its rows twice. The state
            // carried between chunks lets equal times on both sides of a boundary share a rank.
            CompetitionRank chunkRanks = ranks;
            const auto rows = tx.Query("SELECT uuid, score, updated_at FROM scores WHERE tournament_id = $1"
                                       " AND (score, updated_at, uuid) > ($2, $3, $4)"
                                       " ORDER BY score, updated_at, uuid LIMIT $5",
                                       {t.id, after.score, after.updatedAt, after.uuid, step});
            std::vector<ResultRow> results;
            results.reserve(rows.size());
            for (const Row& r : rows) {
                const int64_t rank = chunkRanks.Next(r.Int(1));
                results.push_back(ResultRow{r.Text(0), rank, r.Int(1), RewardForRank(rank, t.coinCost)});
            }
            InsertResults(tx, t.id, results);
            // A full page may have more behind it. With 500 scores and a step of 250, a third,
            // empty page ends the loop.
            more = static_cast<int64_t>(rows.size()) == step;
            // Commits together with the last rows, so readers that see the flag also see all the
            // results.
            if (!more) tx.Execute("UPDATE tournaments SET results_complete = 1 WHERE tournament_id = $1", {t.id});
            // Carried on last: a chunk that fails before here runs again from the same place.
            if (!rows.empty()) {
                ranks = chunkRanks;
                after = {rows.back().Int(1), rows.back().Int(2), rows.back().Text(0)};
            }
        });
    }
    // Closed tournaments rank from their results: the tree goes, a piece at a time.
    for (int64_t gone = 1; gone > 0;)
        db_.Run([&](Transaction& tx) { gone = rank_index::Forget(tx, t.id, step); });
}

// Finishes interrupted closes first, then closes the tournaments whose end has passed, earliest
// first. The ids are collected before any closing starts, because each close opens transactions of
// its own.
int GameService::CloseDue() {
    std::vector<int64_t> due;
    std::vector<Tournament> unfinished;
    db_.Read([&](Transaction& tx) {
        due.clear();
        unfinished.clear();
        for (const Row& r : tx.Query("SELECT tournament_id FROM tournaments WHERE closed = 0 AND end_date <= $1"
                                     " ORDER BY end_date, tournament_id",
                                     {clock_.Now()}))
            due.push_back(r.Int(0));
        // Closes cut short by a crash.
        for (const Row& r : tx.Query(std::string("SELECT ") + kTournamentColumns +
                                     " FROM tournaments WHERE closed = 1 AND results_complete = 0"))
            unfinished.push_back(TournamentFromRow(r));
    });
    for (const Tournament& t : unfinished) {
        WriteResults(t);
        Changed();
    }
    int count = 0;
    // CloseTournament checks again that the tournament is open, so one closed in the meantime is
    // not counted. Resumed closes are not part of the count either.
    for (int64_t id : due) count += CloseTournament(id) ? 1 : 0;
    return count;
}

// Creates one tournament for each catalogue language, but only in an empty table; even a single
// closed tournament prevents it. Check and inserts share a transaction, so a failure leaves no
// partial set.
int GameService::SeedTournaments() {
    if (!catalogue_) return 0;
    int made = 0;
    db_.Run([&](Transaction& tx) {
        made = 0;
        if (tx.Query("SELECT COUNT(*) FROM tournaments").at(0).Int(0) > 0) return;
        for (const std::string& language : catalogue_->Languages()) {
            if (const std::optional<TournamentSpec> spec = AutoSpec(tx, language)) {
                InsertTournament(tx, *spec);
                ++made;
            }
        }
    });
    if (made > 0) Changed();
    return made;
}

void GameService::PruneNonces() {
    db_.Run([&](Transaction& tx) {
        // A stamp may go once its ts would be refused as stale. With a window of 300, a post
        // accepted at 1000 has a ts of at most 1300 and is stale after 1600; its stamp stays until
        // after 2200.
        tx.Execute("DELETE FROM score_nonces WHERE accepted_at < $1", {clock_.Now() - 4 * options_.timestampWindow});
    });
}

// Gives the earliest end among open tournaments, which may already lie in the past if it has not
// been closed yet.
std::optional<int64_t> GameService::NextEnd() {
    std::optional<int64_t> next;
    db_.Read([&](Transaction& tx) {
        const Row r = tx.Query("SELECT MIN(end_date) FROM tournaments WHERE closed = 0").at(0);
        // MIN over no rows is NULL, read as "", and Int would throw on it.
        if (!r.Text(0).empty()) next = r.Int(0);
    });
    return next;
}

std::vector<Tournament> GameService::Tournaments() {
    std::vector<Tournament> out;
    db_.Read([&](Transaction& tx) {
        out.clear();
        for (const Row& r : tx.Query(std::string("SELECT ") + kTournamentColumns +
                                     " FROM tournaments ORDER BY tournament_id"))
            out.push_back(TournamentFromRow(r));
    });
    return out;
}

std::optional<Tournament> GameService::FindTournament(int64_t id) {
    std::optional<Tournament> t;
    db_.Read([&](Transaction& tx) { t = ReadTournament(tx, id); });
    return t;
}

// Returns at most `limit` rows, best first; a group of equal times can be cut in the middle. It
// uses the caller's transaction, so UserInfo reads all its rankings in one.
std::vector<RankRow> GameService::RankingIn(Transaction& tx, const Tournament& t, int limit) {
    std::vector<RankRow> out;
    // Both conditions are needed: a tournament being closed has just part of its results, and
    // until the last chunk its ranking still comes from the scores.
    if (t.closed != 0 && t.resultsComplete) {
        for (const Row& r : tx.Query("SELECT p.username, r.rank, r.score, p.avatar_id FROM results r"
                                     " JOIN players p ON p.uuid = r.uuid WHERE r.tournament_id = $1"
                                     " ORDER BY r.rank, r.score, p.name_key LIMIT $2",
                                     {t.id, static_cast<int64_t>(limit)}))
            out.push_back(RankRow{r.Text(0), r.Int(1), r.Int(2), r.Int(3)});
        return out;
    }
    const auto rows = tx.Query("SELECT p.username, s.score, p.avatar_id FROM scores s"
                               " JOIN players p ON p.uuid = s.uuid WHERE s.tournament_id = $1"
                               " ORDER BY s.score, s.updated_at, p.name_key LIMIT $2",
                               {t.id, static_cast<int64_t>(limit)});
    CompetitionRank ranks;
    // The rows start at the best time, so ranks can be counted while reading, without the tree.
    for (const Row& r : rows) out.push_back(RankRow{r.Text(0), ranks.Next(r.Int(1)), r.Int(1), r.Int(2)});
    return out;
}

std::vector<RankRow> GameService::Ranking(const Tournament& t, int limit) {
    std::vector<RankRow> out;
    db_.Read([&](Transaction& tx) { out = RankingIn(tx, t, limit); });
    return out;
}

}  // namespace zorvic::server
