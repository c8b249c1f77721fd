#pragma once
#include <optional>
#include <string>

namespace zorvic::server {

// The key under which a user name is unique: the name without the spaces
// around it, with every letter lowered (any script), so "Ann", " ANN" and
// "ann " are the same name.
// None when `name` breaks the game's name rule (UserNameRule: 3 to 16
// characters, letters of any script, digits, space, "_" and "-"; valid UTF-8).
// A name holding the lower-case word "error" is refused as well: the game
// reads any account answer containing that word as a failure.
std::optional<std::string> UsernameKey(const std::string& name);

}  // namespace zorvic::server
