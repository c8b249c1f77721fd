#pragma once
#include <cstdint>
#include <string>

namespace zorvic {

// The stopwatch of a tournament game: running, frozen while a video clue
// plays, and when it started. GamePlayController owns it; the chrono and the
// game over are in GamePlayChrono.cpp.
struct GamePlayChrono {
    bool _hasChrono = false;
    bool _gelChrono = false;
    int64_t _startTimeChrono = 0;
    std::string _formatChrono = "{0}:{1}:<size=80%>{2}";
};

}  // namespace zorvic
