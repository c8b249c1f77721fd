#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace zorvic {

// The online account: the record sent to create it and answered by the
// game API host, and the stored account values.
struct PlayerBO {
    std::string username;
    int avatar_id = 0;
    std::string signature;
    std::string uuid;
    std::string error;

    PlayerBO() = default;
    // Signs at once (when the name is not empty).
    PlayerBO(std::string name, int avatarId);

    // False, and no change, when the name is empty.
    bool CalculateSingature();
    // What the signature covers; never logged.
    std::string SignatureBeforeComputation() const;
    // The request body. Without a uuid, the empty uuid and error members
    // are left out: a new player is {username, avatar_id, signature}.
    std::string ToJson() const;
    static std::optional<PlayerBO> FromJson(const nlohmann::ordered_json& json, const std::string& path,
                                            std::string& error);

    // Stored account values; an empty name means no account.
    static std::string PlayerName();
    static void SetPlayerName(const std::string& name);
    static int AvatarID();
    static std::string Uuid();
    static void SetUuid(const std::string& uuid);
    static std::string Signature();
    static void Save(const PlayerBO& playerData);
};

}  // namespace zorvic
