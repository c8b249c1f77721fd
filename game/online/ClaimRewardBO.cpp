/*
 * Builds, signs and parses the record of a reward claim. CalculateSignature hashes the text that
 * SignatureBeforeComputation puts together, while ToJson and FromJson use the same four keys in
 * both directions.
 */
#include "game/online/ClaimRewardBO.h"

#include "game/content/RecordReader.h"
#include "game/online/Crypto.h"
#include "game/online/UtilsBO.h"
#include "game/common/GameSettings.h"

namespace zorvic {

ClaimRewardBO::ClaimRewardBO(std::string userUuid, int tournamentId)
    : user_uuid(std::move(userUuid)), tournament_id(tournamentId) {}

// The field order and the "-" separators are part of what is hashed: user "u7", tournament 12 and
// reward 50 give "u7-12-", the salt, then "-50".
std::string ClaimRewardBO::SignatureBeforeComputation(int reward) const {
    return user_uuid + "-" + std::to_string(tournament_id) + "-" + GameSettings::String("claimSignatureSalt") +
           "-" + std::to_string(reward);
}

void ClaimRewardBO::CalculateSignature(int reward) { signature = Crypto::Signature(SignatureBeforeComputation(reward)); }

std::string ClaimRewardBO::ToJson() const {
    nlohmann::ordered_json json;
    json["user_uuid"] = user_uuid;
    json["tournament_id"] = tournament_id;
    json["error"] = error;
    json["signature"] = signature;
    return CompactJson(json);
}

std::optional<ClaimRewardBO> ClaimRewardBO::FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                                     std::string& error) {
    RecordReader reader(json, path, error);
    ClaimRewardBO c;
    // Reading stops at the first field that fails, and a partly filled record is dropped instead
    // of returned.
    const bool ok = reader.Read("user_uuid", c.user_uuid) && reader.Read("tournament_id", c.tournament_id) &&
                    reader.Read("error", c.error) && reader.Read("signature", c.signature);
    if (!ok) return std::nullopt;
    return c;
}

}  // namespace zorvic
