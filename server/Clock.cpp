/*
 * Gives Unix seconds from the system clock, or from the number at the start of a file when one can
 * be read.
 */
#include "server/Clock.h"

#include <chrono>
#include <fstream>

namespace zorvic::server {

int64_t SystemClock::Now() const {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int64_t FileClock::Now() const {
    std::ifstream in(path_);
    long long value = 0;
    if (in >> value) return value;
    return SystemClock().Now();
}

}  // namespace zorvic::server
