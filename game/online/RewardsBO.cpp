/*
 * Turns the parsed user-info answer into rewards and scores, handing the nested records to their
 * own readers and returning either a whole record or none.
 */
#include "game/online/RewardsBO.h"

#include "game/content/RecordReader.h"

namespace zorvic {

std::optional<Reward> Reward::FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                       std::string& error) {
    RecordReader reader(json, path, error);
    Reward r;
    // The chain stops at the first member that cannot be read, so a half-filled reward never
    // reaches the caller.
    const bool ok = reader.Read("rank", r.rank) && reader.Read("reward", r.reward) && reader.Read("score", r.score) &&
                    reader.ReadRecord("tournament", r.tournament) && reader.Read("tournament_id", r.tournament_id);
    if (!ok) return std::nullopt;
    return r;
}

std::optional<RewardsBO> RewardsBO::FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                             std::string& error) {
    RecordReader reader(json, path, error);
    RewardsBO r;
    // One bad reward or score list rejects the whole answer.
    const bool ok = reader.ReadRecords("rewards", r.rewards) && reader.ReadRecords("scores", r.scores);
    if (!ok) return std::nullopt;
    return r;
}

}  // namespace zorvic
