#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace zorvic {

class GamePlayController;
class ListWordGamePlay;
class Tuile;
class WinSoloView;

// The automatic player of --autoplay: in level play it taps the tile a
// clue would play, one tap every few frames, with one wrong tap per game
// so the wrong-tile path runs too; on the solo win view it presses "next".
// Taps go through the input layer when there is one, so the real tap
// handling runs.
class AutoPlayer : public engine::Component {
public:
    // Frames between two taps, so the play can be followed by eye.
    int FramesBetweenTaps = 20;
    // Frames the win view is left on screen before "next" is pressed.
    int FramesOnWinView = 90;

    void Update() override;

private:
    void PlayLevel(GamePlayController& game);
    void LeaveWinView(WinSoloView& win);
    // A grid tile the game would reject now; none when every tile fits.
    Tuile* FindWrongTile(const GamePlayController& game) const;
    void Tap(engine::GameObject* target, bool isTile);
    bool IsSettled(const GamePlayController& game) const;

    GamePlayController* _game = nullptr;
    WinSoloView* _win = nullptr;
    const ListWordGamePlay* _currentGame = nullptr;
    bool _wrongTapDone = false;
    int _rightTaps = 0;
    int _cooldown = 0;
    int _winFrames = 0;
};

}  // namespace zorvic
