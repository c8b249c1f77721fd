#pragma once
#include <chrono>
#include <thread>

namespace zorvic::test {

// Loopback answers take real time while frames take none of it, so each frame
// waits a millisecond. `runUntil(pred, frames)` is the runner's own frame loop;
// the frame bound only limits a failure.
template <class RunUntil, class Pred>
bool UntilAnswered(RunUntil&& runUntil, Pred pred, int frames = 10000) {
    return runUntil(
        [&] {
            if (pred()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        },
        frames);
}

}  // namespace zorvic::test
