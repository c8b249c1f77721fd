#pragma once
#include <optional>
#include <string>
#include <vector>

namespace zorvic {

// The avatar pictures a player can pick, by picture name. A picture's id,
// the number that rankings carry, is read from its name ("avatar-12" is 12).
class AvatarsSO {
public:
    std::vector<std::string> _avatars;
    const std::vector<std::string>& Avatars() const { return _avatars; }

    // The part of the name after the first "-" as a decimal integer; -1
    // when there is no "-" or that part is not an integer.
    static int IDAvatar(const std::string& spriteAvatar);
    // The first picture with that id; none when no picture has it.
    std::optional<std::string> Avatar(int id);

private:
    // Rebuilt whenever its length no longer matches the pictures.
    std::vector<int> _ids;
};

}  // namespace zorvic
