#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace zorvic {

// A reward claim, both ways. The game sends it unsigned; the game API host
// answers with the signature over the amount it pays, which the game
// compares with its own.
struct ClaimRewardBO {
    std::string user_uuid;
    int tournament_id = 0;
    std::string error;
    std::string signature;

    ClaimRewardBO() = default;
    ClaimRewardBO(std::string userUuid, int tournamentId);

    void CalculateSignature(int reward);
    // What the signature covers; never logged.
    std::string SignatureBeforeComputation(int reward) const;
    std::string ToJson() const;
    static std::optional<ClaimRewardBO> FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                                 std::string& error);
};

}  // namespace zorvic
