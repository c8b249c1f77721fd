#pragma once
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zorvic::server {

// Token buckets per client address: `burst` requests at once, refilled at
// `perMinute`. A limit of 0 lets everything through.
class RateLimiter {
public:
    RateLimiter(int perMinute, int burst) : perMinute_(perMinute), burst_(burst < 1 ? 1 : burst) {}
    bool Allow(const std::string& client);

private:
    struct Bucket {
        double tokens;
        std::chrono::steady_clock::time_point last;
    };
    int perMinute_;
    int burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace zorvic::server
