#include "engine/platform/Crypto.h"

// The one-shot SHA-256 functions, not the EVP layer: EVP's first digest loads
// OpenSSL's configuration and providers, a millisecond or more of a launch
// that hashes the level catalogue (and the browser build links these alone).
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

Crypto::Sha256Digest Crypto::Sha256(std::string_view bytes) {
    Sha256Digest digest{};
    SHA256_CTX context;
    const bool ok = SHA256_Init(&context) == 1 && SHA256_Update(&context, bytes.data(), bytes.size()) == 1 &&
                    SHA256_Final(digest.data(), &context) == 1;
    // Only a broken libcrypto fails here; a wrong digest would sign garbage, so stop.
    if (!ok) {
        Log::Error("Crypto: SHA-256 is unavailable");
        std::abort();
    }
    return digest;
}

std::string Crypto::Sha256Hex(std::string_view bytes) {
    const Sha256Digest digest = Sha256(bytes);
    return ToHex(digest.data(), digest.size());
}

std::string Crypto::ToHex(const uint8_t* bytes, size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex(count * 2, '0');
    for (size_t i = 0; i < count; ++i) {
        // The high nibble goes first, so the byte 0x3a becomes "3a" and the text keeps the order
        // of the bytes.
        hex[2 * i] = kDigits[bytes[i] >> 4];
        hex[2 * i + 1] = kDigits[bytes[i] & 0x0f];
    }
    return hex;
}

}  // namespace engine
