#pragma once
#include <string>
#include <string_view>

namespace zorvic {

// The hash of the signed records.
class Crypto {
public:
    // SHA-256 of the UTF-8 bytes of `text`: 64 upper-case hexadecimal digits.
    static std::string ComputeSHA256Hash(std::string_view text);
    // What signed records store: the digest in lower case.
    static std::string Signature(std::string_view preImage);
};

}  // namespace zorvic
