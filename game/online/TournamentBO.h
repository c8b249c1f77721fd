#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/content/ListeLevelBO.h"

namespace zorvic {

// One ranking row; short member names as on the wire.
struct RankBO {
    std::string u = "Pelgor";
    int r = 1;
    int s = 9542000;
    int a = 112;
};

// One tournament: a timed game on one word list.
struct TournamentBO {
    int tournament_id = 10;
    int start_date = 1623405788;
    int end_date = 1624010588;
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

    engine::Color Color() const;
};

}  // namespace zorvic
