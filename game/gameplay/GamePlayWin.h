#pragma once

namespace zorvic {

// What a won game hands over to the win view. GamePlayController owns it;
// the hand-over and the leaving of the view are in GamePlayWin.cpp.
struct GamePlayWin {
    // The coins a solo level pays when it is won.
    int _reward = 0;
};

}  // namespace zorvic
