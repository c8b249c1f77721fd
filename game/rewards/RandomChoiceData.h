#pragma once

namespace zorvic {

// One bundle of a bonus video: how many coins, trash jokers, clues and
// extra lives it gives; 0 means none of that kind.
struct RandomChoiceData {
    int _Piece = 0;
    int _Thrash = 0;
    int _Indice = 0;
    int _Vie = 0;

    int Piece() const { return _Piece; }
    int Thrash() const { return _Thrash; }
    int Indice() const { return _Indice; }
    int Life() const { return _Vie; }
};

}  // namespace zorvic
