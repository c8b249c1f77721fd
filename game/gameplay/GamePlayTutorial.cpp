/*
 * Splits on the kind of game: a solo level maps its index to at most one step and points the
 * tutorial manager at the matching widget, while a tournament game may show its explanation and
 * hold the chrono until the popups close. The step choosers work only from their arguments, so
 * they can be checked without a running game. The chrono state set here is what HandOverWin later
 * reads.
 */
#include "game/gameplay/GamePlayController.h"

#include "engine/platform/Clock.h"
#include "game/gameplay/Tuile.h"
#include "game/presentation/PopupManager.h"
#include "game/common/PreferenceKeys.h"
#include "game/tutorial/TutorialManager.h"

// The tutorial steps a game offers when it starts, and the first
// tournament game's explanation, whose reading time the chrono leaves out.

namespace zorvic {

using engine::Routine;

// [SECTION] Solo levels

void GamePlayController::ActivateTutorial() {
    if (IsTournament()) {
        ActivateTutorialTournament();
        return;
    }
    ShowLevelTutorial();
}

// Null without a popup manager, so callers test the result before use.
TutorialManager* GamePlayController::Tutorial() {
    PopupManager* popups = PopupManager::Instance();
    return popups ? popups->Tutorial() : nullptr;
}

void GamePlayController::ShowLevelTutorial() {
    TutorialManager* tuto = Tutorial();
    if (!tuto) return;
    const SoloModeSetting& solo = SoloSettings();
    const int trashLevel = TutorialManager::FirstLevelToAppearTrash();
    switch (LevelStartStep(_levelIndex, solo, trashLevel)) {
        case LevelTutorialStep::FirstTile:
            if (Tuile* tile = FindNextIndiceTile()) tuto->ActivateTouchFirstTileTutorial(tile, _Title, ThemeColor());
            break;
        case LevelTutorialStep::Lives: tuto->ActivateLifeCounter(_HeartLife); break;
        case LevelTutorialStep::Clue: tuto->ActivateClue(_IndicesPieceButton); break;
        case LevelTutorialStep::ClueVideo: tuto->ActivateClueVideo(_IndiceVideoButton); break;
        case LevelTutorialStep::Trash: tuto->ActivateTrash(_TrashsButton); break;
        case LevelTutorialStep::Magnifier: tuto->ActivateShuffle(_LoupesButton); break;
        case LevelTutorialStep::None: break;
    }
}

// The first match wins: if the clue and magnifier indices were both 5, level 5 would return Clue
// and the magnifier step would not show.
LevelTutorialStep GamePlayController::LevelStartStep(int levelIndex, const SoloModeSetting& solo, int firstLevelToAppearTrash) {
    if (levelIndex == 0) return LevelTutorialStep::FirstTile;
    if (levelIndex == solo.IndexLevelLife) return LevelTutorialStep::Lives;
    if (levelIndex == solo.IndexLevelIndicePiece) return LevelTutorialStep::Clue;
    if (levelIndex == solo.IndexLevelIndiceVideo) return LevelTutorialStep::ClueVideo;
    // -1 stands for no trash level and must not match an index.
    if (firstLevelToAppearTrash != -1 && levelIndex == firstLevelToAppearTrash) return LevelTutorialStep::Trash;
    if (levelIndex == solo.IndexLevelLoupe) return LevelTutorialStep::Magnifier;
    return LevelTutorialStep::None;
}

WrongTileStep GamePlayController::WrongTileStepFor(int levelIndex, const SoloModeSetting& solo, int currentLife,
                                                   bool wrongTileShown, bool noMoreLifeShown) {
    // With IndexLevelLife at 3, level 2 gives None. At level 3 on the last life, WrongTile comes
    // first, and NoMoreLife only once wrongTileShown is true.
    if (levelIndex < solo.IndexLevelLife) return WrongTileStep::None;
    if (!wrongTileShown) return WrongTileStep::WrongTile;
    if (currentLife == 1 && !noMoreLifeShown) return WrongTileStep::NoMoreLife;
    return WrongTileStep::None;
}

// [SECTION] First tournament game

void GamePlayController::ShowTournamentFirstGameTutorial() {
    if (TutorialManager* tuto = Tutorial()) tuto->ActivateTournamentFirstGame(_Chrono);
}

// The time spent reading the first tournament game's explanation is not counted.
void GamePlayController::ActivateTutorialTournament() {
    if (!Prefs::GetBool(PrefKey::TutorialFirstTimeTournament)) return;
    // HandOverWin also takes this flag as the sign of a tournament win, so it has to be true again
    // before play ends.
    _hasChrono = false;
    ShowTournamentFirstGameTutorial();
    StartRoutine(ChronoAfterTutorialRoutine());
}

Routine GamePlayController::ChronoAfterTutorialRoutine() {
    // The popup state is first read a frame later, so a popup that becomes active in between still
    // holds the chrono.
    co_await engine::NextFrame{};
    co_await engine::WaitWhile([] {
        const PopupManager* popups = PopupManager::Instance();
        return popups && popups->ISActif();
    });
    // Restarted before the flag goes up: closed at 5000 ms and won at 65000 ms, the game counts
    // 60000 ms.
    _startTimeChrono = engine::Clock::UnixMs();
    _hasChrono = true;
}

}  // namespace zorvic
