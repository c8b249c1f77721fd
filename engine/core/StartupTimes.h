#pragma once
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Milestones of a launch, in milliseconds since the process was started.
// A launcher that wants the time before main counted (the start-up bench)
// puts its CLOCK_MONOTONIC reading in nanoseconds in ZORVIC_LAUNCH_NS;
// otherwise the times count from the first Mark.
class StartupTimes {
public:
    // Notes `phase` the first time it is reached; later calls are ignored.
    static void Mark(const std::string& phase);
    static std::vector<std::pair<std::string, double>> Phases();
};

}  // namespace engine
