#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace zorvic {

// A tournament score as sent to the game API host and as it answers.
struct ScoreBO {
    // A placeholder (a setting) until a real account's uuid replaces it.
    std::string user_uuid = PlaceholderUuid();
    std::string uuid;
    int tournament_id = 3;
    // Completion time in milliseconds.
    int score = 32000;
    // Sending time, whole seconds since 1970-01-01 UTC.
    int ts = 1623672155;
    std::string signature = "abcdefabcdefabcdefabcdefabcdefabcdef";
    int rank = 0;
    int updated_at = 0;
    std::string error;

    ScoreBO() = default;
    // Signs at once.
    ScoreBO(std::string userUuid, int tournamentId, int scoreMs, int timeStamp);

    std::string SignatureBeforeComputation() const;
    nlohmann::ordered_json ToJsonObject() const;
    std::string ToJson() const;
    static std::optional<ScoreBO> FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                           std::string& error);
    static std::string PlaceholderUuid();
};

}  // namespace zorvic
