#include "game/gameplay/AutoPlayer.h"

#include <algorithm>
#include <array>

#include "engine/core/Scene.h"
#include "engine/input/HandlerLookup.h"
#include "engine/input/Input.h"
#include "engine/input/Raycaster.h"
#include "engine/ui/Button.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/ListWordGamePlay.h"
#include "game/gameplay/Tuile.h"
#include "game/gameplay/TuileManager.h"
#include "game/home/WinSoloView.h"

namespace zorvic {

void AutoPlayer::Update() {
    if (!_game) _game = scene()->FindObjectOfType<GamePlayController>(true);
    if (!_win) _win = scene()->FindObjectOfType<WinSoloView>(true);
    if (_cooldown > 0) {
        --_cooldown;
        return;
    }
    if (engine::Input* input = engine::Input::Current(); input && input->PendingSteps() > 0) return;
    if (_game && _game->IsShown()) PlayLevel(*_game);
    if (_win && _win->IsShown()) {
        LeaveWinView(*_win);
    } else {
        _winFrames = 0;
    }
}

void AutoPlayer::PlayLevel(GamePlayController& game) {
    if (game.WordGame() != _currentGame) {
        _currentGame = game.WordGame();
        _wrongTapDone = false;
        _rightTaps = 0;
    }
    // A won game fades out: nothing more to tap.
    if (!IsSettled(game) || game.CountWordComplete() >= game.WordGame()->CountWords()) return;
    // One wrong tap early in the game, never the one that would end it.
    if (!_wrongTapDone && _rightTaps >= 1 && game.CurrentLife() > 0) {
        _wrongTapDone = true;
        if (Tuile* wrong = FindWrongTile(game)) {
            Tap(wrong->gameObject(), true);
            return;
        }
    }
    if (Tuile* next = game.FindNextIndiceTile()) {
        ++_rightTaps;
        Tap(next->gameObject(), true);
    } else if (!game.ChoosenTuiles().empty()) {
        // A row that follows no answer's cut: take its last tile back.
        Tap(game.ChoosenTuiles().back()->gameObject(), true);
    }
}

bool AutoPlayer::IsSettled(const GamePlayController& game) const {
    if (!game.TuileInteractable() || !game.WordGame() || !game.Tiles()) return false;
    // A found answer is celebrated until the title is back: watch it like a player would.
    if (game._Title && game._Title->color.a < 1) return false;
    const std::vector<Tuile*>& tiles = game.Tiles()->Tuiles();
    return std::none_of(tiles.begin(), tiles.end(),
                        [](const Tuile* t) { return t->IsMoving() || t->IsPopping() || t->IsVibrating(); });
}

Tuile* AutoPlayer::FindWrongTile(const GamePlayController& game) const {
    for (Tuile* tile : game.Tiles()->Tuiles()) {
        if (game.FindTuileInGrid(tile->Text()) != tile) continue;
        // Judge on a copy: the real game must not see the test.
        ListWordGamePlay trial = *game.WordGame();
        if (!trial.AddCutWordsToAnswer(tile->Text())) return tile;
    }
    return nullptr;
}

void AutoPlayer::LeaveWinView(WinSoloView& win) {
    if (++_winFrames < FramesOnWinView || !win._NextButton) return;
    _winFrames = 0;
    Tap(win._NextButton, false);
}

void AutoPlayer::Tap(engine::GameObject* target, bool isTile) {
    _cooldown = FramesBetweenTaps;
    engine::Input* input = engine::Input::Current();
    const std::array<engine::Vec2, 4> corners = target->Transform().WorldCorners();
    const engine::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    // Inject only when the tap would land on the target, not on a neighbour over it.
    const bool reachable =
        input && engine::HandlerLookup::NearestWith<engine::IPointerClickHandler>(
                     engine::Raycaster::HitTest(scene()->Canvas(), centre)) == target;
    if (reachable) {
        input->Tap(target);
    } else if (isTile) {
        if (Tuile* tile = target->GetComponent<Tuile>()) tile->ActionOnClick.Invoke();
    } else if (auto* button = target->GetComponent<engine::Button>()) {
        if (button->IsInteractable()) button->onClick.Invoke();
    }
}

}  // namespace zorvic
