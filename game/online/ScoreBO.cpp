/*
 * Builds, signs and serialises one tournament time, and reads the server's answer into the same
 * type. The constructor fills the signed members and computes the signature once; ToJson then
 * writes them as they stand. Changing a signed member afterwards leaves the old signature in
 * place.
 */
#include "game/online/ScoreBO.h"

#include "game/content/RecordReader.h"
#include "game/online/Crypto.h"
#include "game/online/UtilsBO.h"
#include "game/common/GameSettings.h"

namespace zorvic {

ScoreBO::ScoreBO(std::string userUuid, int tournamentId, int scoreMs, int timeStamp)
    : user_uuid(std::move(userUuid)), tournament_id(tournamentId), score(scoreMs), ts(timeStamp) {
    // This has to run in the body, after the initialiser list, because the signed text is read
    // from the members.
    signature = Crypto::Signature(SignatureBeforeComputation());
}

std::string ScoreBO::PlaceholderUuid() {
    // Each default-built record calls this through its member initialiser, including the one
    // FromJson starts from.
    return GameSettings::String("scorePlaceholderUuid", "00000000-0000-0000-0000-000000000000");
}

std::string ScoreBO::SignatureBeforeComputation() const {
    // The score comes before the tournament id here, unlike in the JSON. A time of 32,000 in
    // tournament 3 gives uuid-32000-3-salt-ts, so swapping the two changes the signature.
    return user_uuid + "-" + std::to_string(score) + "-" + std::to_string(tournament_id) + "-" +
           GameSettings::String("scoreSignatureSalt") + "-" + std::to_string(ts);
}

nlohmann::ordered_json ScoreBO::ToJsonObject() const {
    nlohmann::ordered_json json;
    // Members are written even when empty or zero, and ordered_json keeps them in this order.
    json["user_uuid"] = user_uuid;
    json["uuid"] = uuid;
    json["tournament_id"] = tournament_id;
    json["score"] = score;
    json["ts"] = ts;
    json["signature"] = signature;
    json["rank"] = rank;
    json["updated_at"] = updated_at;
    json["error"] = error;
    return json;
}

std::string ScoreBO::ToJson() const { return CompactJson(ToJsonObject()); }

std::optional<ScoreBO> ScoreBO::FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                         std::string& error) {
    RecordReader reader(json, path, error);
    ScoreBO s;
    const bool ok = reader.Read("user_uuid", s.user_uuid) && reader.Read("uuid", s.uuid) &&
                    reader.Read("tournament_id", s.tournament_id) && reader.Read("score", s.score) &&
                    reader.Read("ts", s.ts) && reader.Read("signature", s.signature) &&
                    reader.Read("rank", s.rank) && reader.Read("updated_at", s.updated_at) &&
                    reader.Read("error", s.error);
    if (!ok) return std::nullopt;
    return s;
}

}  // namespace zorvic
