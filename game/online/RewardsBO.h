#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/online/ScoreBO.h"
#include "game/online/TournamentBO.h"

namespace zorvic {

// Coins owed to the player for one closed tournament.
struct Reward {
    int rank = 0;
    int reward = 0;
    int score = 0;
    // The whole tournament, for one no longer in the list.
    std::optional<TournamentBO> tournament;
    int tournament_id = 0;

    static std::optional<Reward> FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                          std::string& error);
};

// The player's results: the answer of the user-info request.
struct RewardsBO {
    std::vector<Reward> rewards;
    std::vector<ScoreBO> scores;

    static std::optional<RewardsBO> FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                             std::string& error);
};

}  // namespace zorvic
