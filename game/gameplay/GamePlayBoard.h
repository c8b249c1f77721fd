#pragma once
#include <memory>
#include <vector>

#include "engine/ui/Image.h"
#include "game/gameplay/ListWordGamePlay.h"

namespace zorvic {

class AnswerArea;
class GridGame;
class Tuile;
class TuileManager;

// What the board of a game holds: the answer engine, the tiles in the row
// and the found ones, the progress dots and the lives. GamePlayController
// owns it; its rules (taps, judging a tile, lives) are in GamePlayBoard.cpp.
struct GamePlayBoard {
    TuileManager* _TuileManager = nullptr;
    GridGame* _GridGame = nullptr;
    AnswerArea* _AnswerArea = nullptr;
    std::unique_ptr<ListWordGamePlay> _listWordGamePlay;
    std::vector<Tuile*> _choosenTuiles;
    std::vector<Tuile*> _completedTuiles;
    Tuile* _tuileAnswerComplet = nullptr;
    std::vector<engine::Image*> _dots;
    int _levelIndex = 0;
    int _countWordComplete = 0;
    int _countLife = 0;
    int _countLifeMax = 0;
    bool _tuileInteractable = false;
    bool _hasLife = false;
    // The last answer is found: the game is won and takes no more taps.
    bool _listComplete = false;
};

}  // namespace zorvic
