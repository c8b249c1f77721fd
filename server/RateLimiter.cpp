/*
 * Limits requests per client with token buckets: an allowed request takes one token, and passing
 * time refills the bucket up to the burst. One mutex guards the table.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace zorvic::server {

bool RateLimiter::Allow(const std::string& client) {
    if (perMinute_ <= 0) return true;
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    // Full buckets carry no information: drop them when the table grows.
    if (buckets_.size() > 100000) {
        for (auto it = buckets_.begin(); it != buckets_.end();) {
            const double idle = std::chrono::duration<double>(now - it->second.last).count();
            // A client dropped here comes back with a full bucket, which is what it had.
            it = it->second.tokens + idle * perMinute_ / 60.0 >= burst_ ? buckets_.erase(it) : std::next(it);
        }
    }
    auto [it, fresh] = buckets_.try_emplace(client, Bucket{static_cast<double>(burst_), now});
    Bucket& b = it->second;
    if (!fresh) {
        const double elapsed = std::chrono::duration<double>(now - b.last).count();
        // At 120 per minute two tokens return each second, so an empty bucket allows a request
        // again after half a second.
        b.tokens = std::min<double>(burst_, b.tokens + elapsed * perMinute_ / 60.0);
        b.last = now;
    }
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

}  // namespace zorvic::server
