/*
 * Turns picture names into numeric ids and back: "avatar-12" gives 12, and a name without a dash
 * or a readable number gives -1.
 */
#include "game/online/AvatarsSO.h"

#include <algorithm>

#include "game/common/StringExtension.h"

namespace zorvic {

int AvatarsSO::IDAvatar(const std::string& spriteAvatar) {
    const size_t dash = spriteAvatar.find('-');
    int id = -1;
    if (dash == std::string::npos || !StringExtension::TryParseInt(std::string_view(spriteAvatar).substr(dash + 1), id))
        return -1;
    return id;
}

std::optional<std::string> AvatarsSO::Avatar(int id) {
    // Rebuilt only when the sizes differ. Both lists share one order, so a position in _ids also
    // finds the name.
    if (_ids.size() != _avatars.size()) {
        _ids.clear();
        for (const std::string& avatar : _avatars) _ids.push_back(IDAvatar(avatar));
    }
    const auto at = std::find(_ids.begin(), _ids.end(), id);
    if (at == _ids.end()) return std::nullopt;
    return _avatars[static_cast<size_t>(at - _ids.begin())];
}

}  // namespace zorvic
