#pragma once
#include <optional>
#include <utility>

namespace zorvic {

class Tuile;

// What the four jokers of a game hold: decoys left, video clues left, the
// trash's flight under way. GamePlayController owns it; the joker rules are
// in GamePlayJokers.cpp.
struct GamePlayJokers {
    int _countIndiceVideo = 0;
    int _countFakeTile = 0;
    // No clue asked for yet: the first one is never too soon.
    float _timeLastUseIndice = -1;
    bool _trashRunning = false;
    Tuile* _trashedTuile = nullptr;
    // Trash stock and decoys left at the last refresh of the trash button.
    std::optional<std::pair<int, int>> _trashCounts;
};

}  // namespace zorvic
