#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvic::server {

// The load balancers whose X-Forwarded-For the server believes. Any other
// peer is the client itself, whatever header it sends.
class TrustedProxies {
public:
    TrustedProxies() = default;
    // Each entry is "ADDRESS/BITS" or a plain address, IPv4 or IPv6. Throws
    // std::invalid_argument naming the first entry it cannot read.
    explicit TrustedProxies(const std::vector<std::string>& cidrs);

    bool Empty() const { return ranges_.empty(); }
    bool Trusted(std::string_view address) const;

    // The client's address: the peer itself unless it is trusted; then the
    // right-most address of the forwarded chain that is not trusted (the
    // left-most one when every hop is trusted). `forwarded` is every
    // X-Forwarded-For value of the request, joined with commas.
    std::string Client(const std::string& peer, std::string_view forwarded) const;

private:
    struct Range {
        std::array<uint8_t, 16> bytes{};  // IPv4 as IPv4-mapped IPv6
        int bits = 0;                     // of the 128
    };
    static std::optional<std::array<uint8_t, 16>> Parse(std::string_view address);
    bool Contains(const std::array<uint8_t, 16>& address) const;

    std::vector<Range> ranges_;
};

}  // namespace zorvic::server
