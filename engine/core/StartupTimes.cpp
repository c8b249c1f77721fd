/*
 * Records named launch milestones in one mutex-guarded state shared by the process. The first Mark
 * fixes the origin for good, and later phases are measured from it.
 */
#include "engine/core/StartupTimes.h"

#include <time.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

long long NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

struct State {
    std::mutex mutex;
    long long origin = -1;
    std::vector<std::pair<std::string, double>> phases;
};

State& Get() {
    static State state;
    return state;
}

long long OriginNs(long long now) {
    // Unset, empty, partly numeric or out-of-range text falls back to now, which makes the first
    // phase 0 ms.
    const char* given = std::getenv("ZORVIC_LAUNCH_NS");
    if (!given || !*given) return now;
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(given, &end, 10);
    // A value from another clock or the future is no origin.
    if (errno != 0 || *end != '\0' || value <= 0 || value > now) return now;
    return value;
}

}  // namespace

void StartupTimes::Mark(const std::string& phase) {
    // Read before locking, so waiting for the mutex isn't counted. With origin 1,000,000,000 and
    // now 1,250,000,000 the phase is stored as 250 ms.
    const long long now = NowNs();
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.origin < 0) s.origin = OriginNs(now);
    for (const auto& p : s.phases)
        if (p.first == phase) return;
    s.phases.emplace_back(phase, static_cast<double>(now - s.origin) / 1e6);
}

std::vector<std::pair<std::string, double>> StartupTimes::Phases() {
    State& s = Get();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.phases;
}

}  // namespace engine
