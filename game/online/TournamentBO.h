#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "game/content/ListeLevelBO.h"

namespace zorvic {

// One ranking row; short member names as on the wire.
struct RankBO {
    std::string u = "Pelgor";
    int r = 1;
    int s = 9542000;
    int a = 112;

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

    // Members left out keep the defaults above.
    static std::optional<TournamentBO> FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                                std::string& error);
    // The tournament list document: an array of tournaments. None, with the
    // first problem in `error`, when it is not JSON or a member has the wrong type.
    static std::optional<std::vector<TournamentBO>> ListFromJson(const std::string& text, std::string& error);
};

}  // namespace zorvic
