#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// SHA-256 (FIPS 180-4) through OpenSSL.
class Crypto {
public:
    using Sha256Digest = std::array<uint8_t, 32>;

    static Sha256Digest Sha256(std::string_view bytes);
    // 64 lower-case hexadecimal digits.
    static std::string Sha256Hex(std::string_view bytes);
    static std::string ToHex(const uint8_t* bytes, size_t count);
};

}  // namespace engine
