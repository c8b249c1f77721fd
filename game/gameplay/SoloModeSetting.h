#pragma once

namespace zorvic {

// Level indices (0-based) from which the jokers and the hearts of level
// play appear, and the video clues a game offers.
struct SoloModeSetting {
    int IndexLevelIndicePiece = 2;
    int IndexLevelIndiceVideo = 3;
    int IndexLevelLoupe = 7;
    // Carried for the record: the trash follows the first level with decoys.
    int IndexLevelTrash = 12;
    int IndexLevelLife = 1;
    int MaxVideoIndice = 2;
};

}  // namespace zorvic
