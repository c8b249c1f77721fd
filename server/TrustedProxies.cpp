/*
 * Decides which address counts as the client when a request may have come through load balancers.
 * The constructor turns each configured range into a 16-byte prefix, and Parse gives every address
 * the same form, so Contains needs one loop for IPv4 and IPv6. Client uses both to walk the
 * forwarded chain from right to left. The ranges are filled at construction and only read
 * afterwards.
 */
#include "server/TrustedProxies.h"

#include <cstring>
#include <stdexcept>

#include <arpa/inet.h>

namespace zorvic::server {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<std::array<uint8_t, 16>> TrustedProxies::Parse(std::string_view address) {
    if (address.empty() || address.size() > 63) return std::nullopt;
    // inet_pton needs a terminated string, which a view does not promise.
    const std::string text(address);
    std::array<uint8_t, 16> bytes{};
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        bytes[10] = bytes[11] = 0xff;
        std::memcpy(bytes.data() + 12, &v4, 4);
        return bytes;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        std::memcpy(bytes.data(), &v6, 16);
        return bytes;
    }
    return std::nullopt;
}

TrustedProxies::TrustedProxies(const std::vector<std::string>& cidrs) {
    for (const std::string& cidr : cidrs) {
        const size_t slash = cidr.find('/');
        const std::string_view address = std::string_view(cidr).substr(0, slash);
        const std::optional<std::array<uint8_t, 16>> bytes = Parse(address);
        if (!bytes) throw std::invalid_argument("not an address range: \"" + cidr + "\"");
        const bool v4 = address.find(':') == std::string_view::npos;
        const int width = v4 ? 32 : 128;
        int bits = width;
        if (slash != std::string::npos) {
            const std::string digits = cidr.substr(slash + 1);
            // The digits are checked first, so stoi meets no sign, space or overflow.
            if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos ||
                std::stoi(digits) > width)
                throw std::invalid_argument("not an address range: \"" + cidr + "\"");
            bits = std::stoi(digits);
        }
        ranges_.push_back(Range{*bytes, v4 ? bits + 96 : bits});
    }
}

bool TrustedProxies::Contains(const std::array<uint8_t, 16>& address) const {
    for (const Range& r : ranges_) {
        int bits = r.bits;
        bool match = true;
        for (size_t i = 0; i < 16 && bits > 0 && match; ++i, bits -= 8) {
            const uint8_t mask = bits >= 8 ? 0xff : static_cast<uint8_t>(0xff << (8 - bits));
            match = (address[i] & mask) == (r.bytes[i] & mask);
        }
        if (match) return true;
    }
    return false;
}

bool TrustedProxies::Trusted(std::string_view address) const {
    const std::optional<std::array<uint8_t, 16>> bytes = Parse(address);
    return bytes && Contains(*bytes);
}

std::string TrustedProxies::Client(const std::string& peer, std::string_view forwarded) const {
    if (!Trusted(peer)) return peer;
    // Walk the chain from the nearest hop; each trusted hop vouches for the
    // one before it. An entry that is no address ends the walk at the last
    // hop that was believed.
    std::string client = peer;
    while (!forwarded.empty()) {
        const size_t comma = forwarded.rfind(',');
        const std::string_view hop = Trim(comma == std::string_view::npos ? forwarded : forwarded.substr(comma + 1));
        forwarded = comma == std::string_view::npos ? std::string_view() : forwarded.substr(0, comma);
        const std::optional<std::array<uint8_t, 16>> bytes = Parse(hop);
        if (!bytes) break;
        client = std::string(hop);
        if (!Contains(*bytes)) break;
    }
    return client;
}

}  // namespace zorvic::server
