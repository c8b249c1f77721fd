/*
 * Holds an account record that signs itself, converts it to JSON and back, and keeps the account
 * values in the preferences. A new record is signed by its constructor and sent as ToJson; the
 * answer is read by FromJson and stored by Save. The static getters read the preferences on each
 * call, not a record.
 */
#include "game/online/PlayerBO.h"

#include "engine/platform/PreferenceStore.h"
#include "game/content/RecordReader.h"
#include "game/online/Crypto.h"
#include "game/online/UtilsBO.h"
#include "game/common/GameSettings.h"
#include "game/common/PreferenceKeys.h"

namespace zorvic {

// The uuid is still empty at this point, so the signature is computed without one. Changing a
// signed member later needs another CalculateSingature.
PlayerBO::PlayerBO(std::string name, int avatarId) : username(std::move(name)), avatar_id(avatarId) {
    CalculateSingature();
}

std::string PlayerBO::SignatureBeforeComputation() const {
    // The parts are joined by dashes in a fixed order: no uuid, the name Ann and avatar 3 give
    // <>-salt-Ann-3, with the setting in the place of salt.
    return (uuid.empty() ? std::string("<>") : uuid) + "-" + GameSettings::String("playerSignatureSalt") + "-" +
           username + "-" + std::to_string(avatar_id);
}

bool PlayerBO::CalculateSingature() {
    if (username.empty()) return false;
    signature = Crypto::Signature(SignatureBeforeComputation());
    return true;
}

std::string PlayerBO::ToJson() const {
    nlohmann::ordered_json json;
    json["username"] = username;
    json["avatar_id"] = avatar_id;
    json["signature"] = signature;
    const bool trimmed = uuid.empty();
    if (!trimmed) json["uuid"] = uuid;
    // With a uuid, error is written even when empty; without one, only when it has text.
    if (!trimmed || !error.empty()) json["error"] = error;
    return CompactJson(json);
}

std::optional<PlayerBO> PlayerBO::FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                           std::string& error) {
    RecordReader reader(json, path, error);
    PlayerBO player;
    // The chain stops at the first member that fails, and the partly filled record is then
    // discarded.
    const bool ok = reader.Read("username", player.username) && reader.Read("avatar_id", player.avatar_id) &&
                    reader.Read("signature", player.signature) && reader.Read("uuid", player.uuid) &&
                    reader.Read("error", player.error);
    if (!ok) return std::nullopt;
    return player;
}

// Ranking rows are recognised as the player's by comparing this name with the row's u.
std::string PlayerBO::PlayerName() { return Prefs::Get(PrefKey::UserName); }
void PlayerBO::SetPlayerName(const std::string& name) { Prefs::Set(PrefKey::UserName, name); }
int PlayerBO::AvatarID() { return Prefs::Get(PrefKey::AvatarId); }
std::string PlayerBO::Uuid() { return Prefs::Get(PrefKey::Uuid); }
void PlayerBO::SetUuid(const std::string& uuid) { Prefs::Set(PrefKey::Uuid, uuid); }
std::string PlayerBO::Signature() { return Prefs::Get(PrefKey::Signature); }

void PlayerBO::Save(const PlayerBO& playerData) {
    // The four values describe one account: never half of one.
    engine::PreferenceStore::Transaction transaction;
    Prefs::Set(PrefKey::UserName, playerData.username);
    Prefs::Set(PrefKey::Signature, playerData.signature);
    Prefs::Set(PrefKey::Uuid, playerData.uuid);
    Prefs::Set(PrefKey::AvatarId, playerData.avatar_id);
}

}  // namespace zorvic
