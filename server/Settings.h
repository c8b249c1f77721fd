#pragma once
#include <optional>
#include <string>

namespace zorvic::server {

// What the server shares with the game: the three signature salts and the
// address the game is built to reach. Read from the shipped settings file,
// with a deployment file's members replacing them.
struct Settings {
    std::string playerSalt;
    std::string scoreSalt;
    std::string claimSalt;
    int port = 8765;  // the port of the game API host's address

    // Reads `shipped` (assets/settings.json) and then `overrides` when given.
    // Throws std::runtime_error naming the file and member on bad input; the
    // message never quotes a salt.
    static Settings Load(const std::string& shipped, const std::string& overrides = "");
};

// The port of an "http://host:port/..." address; none when it names none.
std::optional<int> PortOf(const std::string& url);

}  // namespace zorvic::server
