#include "engine/platform/Crypto.h"

#if defined(__EMSCRIPTEN__)
// The browser build links OpenSSL's SHA-256 alone, without the EVP layer.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>
#else
#include <openssl/evp.h>
#endif

#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {

Crypto::Sha256Digest Crypto::Sha256(std::string_view bytes) {
    Sha256Digest digest{};
#if defined(__EMSCRIPTEN__)
    SHA256_CTX context;
    const int ok = SHA256_Init(&context) == 1 && SHA256_Update(&context, bytes.data(), bytes.size()) == 1 &&
                           SHA256_Final(digest.data(), &context) == 1
                       ? 1
                       : 0;
    const size_t length = digest.size();
#else
    unsigned int length = 0;
    const int ok = EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
#endif
    // Only a broken libcrypto fails here; a wrong digest would sign garbage, so stop.
    if (ok != 1 || length != digest.size()) {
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
        hex[2 * i] = kDigits[bytes[i] >> 4];
        hex[2 * i + 1] = kDigits[bytes[i] & 0x0f];
    }
    return hex;
}

}  // namespace engine
