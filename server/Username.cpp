/*
 * Derives a name's uniqueness key by validating it, decoding it to code points, trimming those,
 * then lowering and re-encoding them one by one. Without a usable locale there is no key either.
 */
#include "server/Username.h"

#include <vector>

#include "game/online/UserNameRule.h"

namespace zorvic::server {

std::optional<std::string> UsernameKey(const std::string& name) {
    if (name.find("error") != std::string::npos || !UserNameRule::IsValid(name)) return std::nullopt;
    std::vector<char32_t> cps;
    UserNameRule::Decode(name, cps);
    const locale_t locale = UserNameRule::Utf8Locale();
    if (locale == static_cast<locale_t>(0)) return std::nullopt;
    std::string key;
    for (char32_t cp : UserNameRule::Trimmed(cps))
        UserNameRule::Encode(static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), locale)), key);
    return key;
}

}  // namespace zorvic::server
