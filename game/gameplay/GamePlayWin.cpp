#include "game/gameplay/GamePlayController.h"

#include "engine/platform/Clock.h"
#include "engine/platform/PreferenceStore.h"
#include "game/content/LevelManager.h"
#include "game/gameplay/AnswerArea.h"
#include "game/gameplay/GamePlayShared.h"
#include "game/gameplay/TuileManager.h"
#include "game/presentation/AnimationsManager.h"
#include "game/common/GameRoot.h"
#include "game/store/StoreManager.h"

// A won game handed over to its win view (the reward paid with the
// progress), and the leaving of the view.

namespace zorvic {

using engine::Handle;
using engine::Routine;
using namespace gameplay;

// [SECTION] Win

void GamePlayController::HandOverWin() {
    if (_hasChrono) {
        const int64_t elapsed = engine::Clock::UnixMs() - _startTimeChrono;
        UnActivate([elapsed] {
            if (GameRoot* controller = GameRoot::Instance()) controller->OpenWinTournamentView(elapsed);
        });
        return;
    }
    // The reward lands with the progress it pays for: a kill at any moment
    // leaves both before or both after, and the win view only shows the flight.
    {
        engine::PreferenceStore::Transaction paid;
        if (LevelManager* levels = LevelManager::Instance()) levels->ValidateLevel();
        if (StoreManager* store = StoreManager::Instance()) store->AddOrUsePieces(_reward);
    }
    const int reward = _reward;
    UnActivate([reward] {
        if (GameRoot* controller = GameRoot::Instance()) controller->OpenWinSoloView(reward);
    });
}

// [SECTION] Leaving

void GamePlayController::UnActivate(std::function<void()> action) {
    if (action) {
        StartRoutine(UnActivateRoutine(std::move(action)));
        return;
    }
    // Leaving ends every sequence of the game: none may hand over later.
    StopAllRoutines();
    _tuileInteractable = false;
    RemoveFloor();
    if (_TuileManager) _TuileManager->Clean();
    if (_AnswerArea) _AnswerArea->Clean();
    _choosenTuiles.clear();
    Hide();
    _tuileAnswerComplet = nullptr;
}

Routine GamePlayController::UnActivateRoutine(std::function<void()> action) {
    co_await AnimationsManager::AlphaLerpeGroupRoutine(kViewFadeTime, Handle<engine::CanvasGroup>(_ViewGroup), 1, 0);
    UnActivate();
    action();
}

}  // namespace zorvic
