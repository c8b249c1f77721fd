#pragma once
#include <string>

namespace zorvic::server {

// SHA-256 of the UTF-8 bytes of `text`, as 64 lower-case hexadecimal digits.
std::string Sha256Hex(const std::string& text);

// Compares a received signature with the expected one in constant time
// (for equal lengths); a length mismatch answers false at once.
bool SignatureMatches(const std::string& received, const std::string& expected);

// A random version 4 UUID (upper-case hex, 8-4-4-4-12) from OpenSSL's CSPRNG.
std::string NewUuidV4();

// True for the 36-character 8-4-4-4-12 hexadecimal form, either case.
bool LooksLikeUuid(const std::string& text);

}  // namespace zorvic::server
