#pragma once
#include <optional>
#include <string>

namespace zorvic::server {

// The key under which a user name is unique: the name without the spaces
// around it, with every letter lowered (any script), so "Ann", " ANN" and
// "ann " are the same name.
// None when `name` is not acceptable: not valid UTF-8, empty or only spaces,
// more than 16 characters, a control character, "<" or ">" (rich-text markup
// in rankings), or a character beyond ASCII that is not a letter or a digit.
// A name holding the lower-case word "error" is refused as well: the game
// reads any account answer containing that word as a failure.
std::optional<std::string> UsernameKey(const std::string& name);

}  // namespace zorvic::server
