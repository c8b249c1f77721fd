#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Clock.h"
#include "server/Database.h"
#include "server/Settings.h"

namespace zorvic::server {

class Catalogue;

// An answer of the game API: HTTP status and JSON body. Error bodies are
// {"error": name} and nothing else.
struct Answer {
    int status = 200;
    nlohmann::ordered_json body;
};

// What a new tournament is made of.
struct TournamentSpec {
    std::string language;
    nlohmann::ordered_json list;  // a word list record: answers, id, language, title, titleShort
    int64_t duration = 3 * 86400;  // seconds from now
    int64_t coinCost = 50;
    int64_t freeTries = 4;
    int64_t answerCount = 10;
    int64_t bonusTiles = 10;
    int64_t fakeTiles = 10;
    int64_t lives = 2;
    std::string color = "#01edd8";
    bool renew = false;  // a new one of the same language follows when it closes
};

struct Tournament {
    int64_t id = 0;
    std::string language;
    nlohmann::ordered_json list;
    int64_t startDate = 0, endDate = 0;
    int closed = 0;
    std::string color;
    int64_t coinCost = 0, freeTries = 0, answerCount = 0, bonusTiles = 0, fakeTiles = 0, lives = 0;
    bool renew = false;
    bool resultsComplete = true;  // a closed tournament's final ranks are all written
};

// One public ranking row: name and avatar only, never the account id.
struct RankRow {
    std::string name;
    int64_t rank = 0;
    int64_t score = 0;
    int64_t avatar = 0;
};

// Coins a final rank is worth: 6, 5, 4, 3 (ranks 4-10), 2 (11-25), 1 (26-50)
// times the entry cost; nothing below rank 50.
int64_t RewardForRank(int64_t rank, int64_t coinCost);

// The public record of a tournament, with its ranking rows.
nlohmann::ordered_json TournamentJson(const Tournament& t, const std::vector<RankRow>& ranking);

struct ServiceOptions {
    int64_t timestampWindow = 300;  // seconds a score's ts may differ from the server clock
    int rankingRows = 50;           // rows published with each tournament
    int64_t autoDuration = 3 * 86400;
    // Final ranks written per transaction when a tournament closes; 0 takes
    // the back-end's own step.
    int64_t closeChunkRows = 0;
};

// The rules of the game API host over one database. Holds no state between
// calls besides the database, so instances may share one PostgreSQL.
class GameService {
public:
    // `catalogue` (may be null) supplies the lists of renewed and seeded tournaments.
    GameService(Database& db, const Clock& clock, Settings settings, ServiceOptions options = {},
                const Catalogue* catalogue = nullptr);

    // Called after a change that public files show (a tournament created or
    // closed, a score entering the published rows).
    void SetOnPublicChange(std::function<void()> handler) { onPublicChange_ = std::move(handler); }

    Answer CreatePlayer(const std::string& body);
    Answer PostScore(const std::string& body);
    Answer UserInfo(const std::string& uuid);
    Answer ClaimReward(const std::string& body);

    int64_t CreateTournament(const TournamentSpec& spec);
    // Closes a tournament now: final ranks, rewards, and its renewal when it
    // has one. False when it does not exist or was already closed.
    bool CloseTournament(int64_t id);
    // Closes every open tournament whose end date has come; answers how many.
    int CloseDue();
    // On an empty database, one renewing tournament per catalogue language.
    int SeedTournaments();
    // Forgets accepted score stamps too old to be replayed inside the window.
    void PruneNonces();
    // The earliest end date of an open tournament; none when none is open.
    std::optional<int64_t> NextEnd();

    std::vector<Tournament> Tournaments();
    std::optional<Tournament> FindTournament(int64_t id);
    std::vector<RankRow> Ranking(const Tournament& t, int limit);

    const Clock& clock() const { return clock_; }

private:
    std::optional<Tournament> ReadTournament(Transaction& tx, int64_t id);
    int64_t InsertTournament(Transaction& tx, const TournamentSpec& spec);
    std::optional<TournamentSpec> AutoSpec(Transaction& tx, const std::string& language);
    std::vector<RankRow> RankingIn(Transaction& tx, const Tournament& t, int limit);
    void WriteResults(const Tournament& t);
    void Changed();

    Database& db_;
    const Clock& clock_;
    Settings settings_;
    ServiceOptions options_;
    const Catalogue* catalogue_;
    std::function<void()> onPublicChange_;
};

}  // namespace zorvic::server
