#pragma once
#include <optional>
#include <string>

namespace zorvic::server {

// The key under which a user name is unique: the name with every letter
// lowered (any script), so "Ann" and "ANN" are the same name.
// None when `name` is not acceptable: not valid UTF-8, fewer than 3 or more
// than 16 characters, or a character other than a letter, a digit, a space,
// "_" or "-". A name holding the lower-case word "error" is refused as well:
// the game reads any account answer containing that word as a failure.
std::optional<std::string> UsernameKey(const std::string& name);

}  // namespace zorvic::server
