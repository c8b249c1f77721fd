/*
 * Hashes text through the engine's SHA-256 and settles the letter case: ComputeSHA256Hash raises
 * the hexadecimal letters, and Signature calls it and lowers them again, so both return the same
 * digest.
 */
#include "game/online/Crypto.h"

#include <cctype>

#include "engine/platform/Crypto.h"

namespace zorvic {

std::string Crypto::ComputeSHA256Hash(std::string_view text) {
    std::string hex = engine::Crypto::Sha256Hex(text);
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

std::string Crypto::Signature(std::string_view preImage) {
    std::string hex = ComputeSHA256Hash(preImage);
    for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hex;
}

}  // namespace zorvic
