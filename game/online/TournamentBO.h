#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "game/content/ListeLevelBO.h"

namespace zorvic {

// One ranking row; short member names as on the wire.
// A tournament time as the game shows it, m:ss.mmm: the whole minutes, then
// seconds and milliseconds padded to two and three digits (83,004 ms gives
// "1", "23", "004"; a negative time shows as 0).
std::vector<std::string> TimeParts(int64_t ms);

struct RankBO {
    std::string u = "Pelgor";
    int r = 1;
    int s = 9542000;
    int a = 112;

    nlohmann::ordered_json ToJsonObject() const;
    // Members left out keep the defaults above.
    static std::optional<RankBO> FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                          std::string& error);
};

// One tournament: a timed game on one word list, open for a period and
// ranked by completion time (milliseconds, lower is better). Time stamps
// are whole seconds since 1970-01-01 UTC.
struct TournamentBO {
    int tournament_id = 10;
    int start_date = 1623405788;
    int end_date = 1624010588;
    // 1 once the game API host has closed it and computed its results.
    int closed = 0;
    std::string background_color = "#01edd8";
    int coin_cost = 50;
    int free_try_count = 4;
    int answer_count = 10;
    int bonus_tile_count = 10;
    int fake_tile_count = 10;
    int lives_count = 2;
    std::optional<ListeLevelBO> list;
    std::vector<RankBO> ranking;

    // The tournament list on the level-content host.
    static std::string URL();
    // The ranking of an older tournament; {0} is the tournament id.
    static std::string URL_OLDTOURNAMENT();

    engine::Color Color() const;

    // Free attempts: the counter exists from the first attempt used; until
    // then the tournament's own count is left.
    bool HasAttempt() const;
    int AttemptLeft() const;
    void UseAttempt() const;
    std::string FreeAttemptKey() const;

    // What a final rank is worth.
    int firstPlaceReward() const { return 6 * coin_cost; }
    int secondPlaceReward() const { return 5 * coin_cost; }
    int thirdPlaceReward() const { return 4 * coin_cost; }
    int top10Reward() const { return 3 * coin_cost; }
    int top25Reward() const { return 2 * coin_cost; }
    int top50Reward() const { return 1 * coin_cost; }

    // Puts the player's new time (ms) into the ranking as the server would
    // rank it: slower rows move down one, equal times share the rank. A time
    // no better than the player's own row changes nothing; a better one
    // moves that row up.
    void NewScore(int64_t score);

    // The record as the tournament list has it (the cached copy).
    nlohmann::ordered_json ToJsonObject() const;
    static std::string ListToJson(const std::vector<TournamentBO>& tournaments);

    // Members left out keep the defaults above.
    static std::optional<TournamentBO> FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                                std::string& error);
    // The tournament list document: an array of tournaments. None, with the
    // first problem in `error`, when it is not JSON or a member has the wrong type.
    static std::optional<std::vector<TournamentBO>> ListFromJson(const std::string& text, std::string& error);
    // Takes out the tournaments whose word list holds an answer that can
    // never be rebuilt (the level lists' answer rules); one line per tournament taken out.
    static std::vector<std::string> DropUnplayable(std::vector<TournamentBO>& tournaments);
};

}  // namespace zorvic
