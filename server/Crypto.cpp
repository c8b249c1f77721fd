/*
 * Wraps OpenSSL for hashing, signature comparison and random UUIDs, with one hex writer shared by
 * the hash and the UUID. A failed hash or random call throws, so no caller gets a half-made value.
 */
#include "server/Crypto.h"

#include <cctype>
#include <stdexcept>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace zorvic::server {
namespace {

// Writes the high four bits first: 0x4F gives "4f" or "4F", depending on the digit table.
std::string Hex(const unsigned char* bytes, size_t count, const char* digits) {
    std::string out;
    out.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0x0f]);
    }
    return out;
}

}  // namespace

std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(digest, length, "0123456789abcdef");
}

bool SignatureMatches(const std::string& received, const std::string& expected) {
    // CRYPTO_memcmp reads the same number of bytes from both buffers, so unequal lengths must be
    // turned away first.
    if (received.size() != expected.size()) return false;
    return CRYPTO_memcmp(received.data(), expected.data(), expected.size()) == 0;
}

std::string NewUuidV4() {
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1) throw std::runtime_error("no random bytes");
    b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
    // The top two bits become 10, so the fourth group starts with 8, 9, A or B.
    b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
    const std::string h = Hex(b, sizeof b, "0123456789ABCDEF");
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" +
           h.substr(20);
}

bool LooksLikeUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Dashes follow 8, 12, 16 and 20 digits. The version digit is not tested.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

}  // namespace zorvic::server
