#pragma once
#include <cstdint>

#include "game/shell/SimpleView.h"

namespace zorvic {

// The result of a tournament game: the time and the ranking.
class WinTournamentView : public SimpleView {
public:
    void Activate(int64_t score) {
        _score = score;
        Show();
    }
    void UnActive() { Hide(); }
    int64_t Score() const { return _score; }

private:
    int64_t _score = 0;
};

}  // namespace zorvic
