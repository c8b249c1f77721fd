/*
 * Judges a tap at once, then plays out the result as a chain of routines. ClickOnTuile updates the
 * answer engine, the row and the count of found answers before any animation starts, so later
 * steps work from a settled verdict. NewTileProcess then branches to the good or the bad sequence,
 * and a bad tile ends in the life count and perhaps the game over. _tuileInteractable and
 * _listComplete together decide whether a tap counts. The row list and the answer engine must be
 * changed in step.
 */
#include "game/gameplay/GamePlayController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/gameplay/AnswerArea.h"
#include "game/gameplay/GamePlayShared.h"
#include "game/gameplay/GridGame.h"
#include "game/gameplay/Tuile.h"
#include "game/gameplay/TuileManager.h"
#include "game/presentation/AnimationsManager.h"
#include "game/presentation/LerpColor.h"
#include "game/presentation/PopupManager.h"
#include "game/presentation/SoundManagers.h"
#include "game/common/GameRoot.h"
#include "game/store/StoreManager.h"
#include "game/tutorial/TutorialManager.h"

// The board: taps on tiles, the good- and bad-tile sequences, the found
// answers flying to their dots, and the lives.

namespace zorvic {

using engine::Handle;
using engine::Routine;
using namespace gameplay;

namespace {

// The pauses of the completion animation.
constexpr double kCompletionPause = 0.1;

}  // namespace

// [SECTION] Taps

void GamePlayController::ClickOnTuile(Tuile* tuile) {
    // A found answer's tiles stay on screen, faded: they are not in play any
    // more; nor is a decoy on its way to the trash, nor anything once the list is done.
    if (!_tuileInteractable || _listComplete || !tuile || IsCompleted(tuile) || tuile == _trashedTuile) return;
    if (Contains(_choosenTuiles, tuile)) {
        // Only the end of the row can be taken back, because the engine drops its last piece and
        // no other.
        if (!IsLastTuile(tuile)) {
            engine::Log::Info("Click on tuile not here");
            return;
        }
        _listWordGamePlay->RemoveLastWordToAnswer();
        SoundManagers::Play(SoundsEnum::TileReturn);
        StartRoutine(RemoveLastTileProcess(tuile));
        return;
    }
    // The tile joins the row before it is judged, right or wrong; ProcessBadTile takes a wrong one
    // out again.
    _choosenTuiles.push_back(tuile);
    const bool right = CheckIfRigth(tuile->Text());
    // A wrong tile never gets as far as the completion test, not even with DebugIsLastRigth set.
    if (right && CheckIfWordComplete()) {
        ++_countWordComplete;
        // These tiles stay in both lists until ProcessGoodTile empties the row, and IsCompleted
        // already refuses taps on them.
        _completedTuiles.insert(_completedTuiles.end(), _choosenTuiles.begin(), _choosenTuiles.end());
        // From the last answer on the game is won: a tap now could only cost a life.
        _listComplete = CheckListComplete();
        // The routine gets its own copy of the row, since _choosenTuiles is cleared while the
        // animation still needs the tiles.
        StartRoutine(NewTileProcess(tuile, _choosenTuiles, true, _countWordComplete, true, _listComplete));
        return;
    }
    StartRoutine(NewTileProcess(tuile, _choosenTuiles, right, 0, false, false));
}

bool GamePlayController::CheckIfRigth(const std::string& word) {
    // Judging also feeds the piece to the engine, so this must run once per tap. The forced wrong
    // answer returns before the engine is touched.
    if (_Debug && NextTuileISWrong) return false;
    return _listWordGamePlay->AddCutWordsToAnswer(word);
}

bool GamePlayController::CheckIfWordComplete() const {
    if (_Debug && DebugIsLastRigth) return true;
    return _listWordGamePlay->CheckWordComplete();
}

// The counter has to be raised before this is asked: with 5 answers, the fifth one makes it 5 and
// ends the list.
bool GamePlayController::CheckListComplete() const { return _countWordComplete == _listWordGamePlay->CountWords(); }

bool GamePlayController::IsLastTuile(const Tuile* tuile) const {
    return !_choosenTuiles.empty() && _choosenTuiles.back() == tuile;
}

bool GamePlayController::IsCompleted(const Tuile* tuile) const { return Contains(_completedTuiles, tuile); }

// Several tiles may carry the same text; the first free one is returned, so a twin already in the
// row does not hide the one left in the grid.
Tuile* GamePlayController::FindTuileInGrid(const std::string& text) const {
    if (!_TuileManager) return nullptr;
    for (Tuile* tuile : _TuileManager->Tuiles())
        if (!Contains(_choosenTuiles, tuile) && !IsCompleted(tuile) && tuile->Text() == text) return tuile;
    return nullptr;
}

Tuile* GamePlayController::FindNextIndiceTile() {
    // The engine names a text and the grid supplies a tile that bears it. The result is also null
    // before the first game is set up, or when no free tile has that text.
    if (!_listWordGamePlay) return nullptr;
    const std::optional<std::string> piece = _listWordGamePlay->GetRandomNextCutWord();
    return piece ? FindTuileInGrid(*piece) : nullptr;
}

// [SECTION] Judging a tile

Routine GamePlayController::NewTileProcess(Tuile* tuile, std::vector<Tuile*> animationTarget, bool rigthTile,
                                           int countComplet, bool wordComplete, bool listComplete) {
    // Taps stay shut while the tile travels and is judged, so two tiles are not judged over each
    // other.
    _tuileInteractable = false;
    SoundManagers::Play(SoundsEnum::Tile);
    co_await _AnswerArea->AddTuileRoutine(tuile);
    if (rigthTile) {
        co_await ProcessGoodTile(tuile, std::move(animationTarget), countComplet, wordComplete, listComplete);
    } else {
        co_await ProcessBadTile(tuile);
    }
    AcceptTaps();
}

void GamePlayController::AcceptTaps() { _tuileInteractable = !_listComplete; }

Routine GamePlayController::ProcessGoodTile(Tuile* tuile, std::vector<Tuile*> animationTarget, int countComplet,
                                            bool wordComplete, bool listComplete) {
    tuile->UpdateColor(_AnswerArea->Setting().CorectAnswerColor);
    if (wordComplete) {
        if (_SuperlatifImage) _UsefulImageList.RandomSuperlatif().ApplyTo(*_SuperlatifImage);
        CrossFadeTitle(true);
        // Taps reopen before the long animation, so the next answer can be started meanwhile.
        // Nothing suspends between here and the clearing of the row, so no tap can land in a
        // half-cleared one.
        AcceptTaps();
        // The text is fetched before ValidateWordComplete closes the answer, because the flying
        // tile has to show it.
        const std::string text = _listWordGamePlay->GetWord().value_or(std::string());
        _listWordGamePlay->ValidateWordComplete();
        _AnswerArea->Clean();
        _choosenTuiles.clear();
        co_await WordCompleteAnimationRoutine(std::move(animationTarget), text, countComplet);
        // After the last answer the praise stays up and the win view takes over; otherwise the
        // title fades back in.
        if (listComplete) {
            HandOverWin();
        } else {
            CrossFadeTitle(false);
        }
    } else if (!IsTournament() && _levelIndex == 0 && _choosenTuiles.size() == 1) {
        // Reached on the first tile of a row in solo level 0. The tournament test is needed
        // because a tournament set-up leaves _levelIndex as it was, which may be 0.
        TutorialManager* tuto = Tutorial();
        // The answer being built, never one already found (the first answer may be).
        const std::optional<std::string> answer = _listWordGamePlay->AnswerInProgress();
        if (tuto && !tuto->GameGoalDone() && answer) tuto->ActivateGameGoal(*answer, ThemeColor());
    }
    SoundManagers::Play(SoundsEnum::Correct_Tile);
}

void GamePlayController::CrossFadeTitle(bool showPraise) {
    // The two fades mirror each other: with showPraise the praise goes from 0 to 1 while the title
    // goes from 1 to 0, and without it the other way round. Neither is awaited.
    const float time = _Settings.TimeFade;
    const float praiseFrom = showPraise ? 0.0f : 1.0f;
    StartRoutine(AnimationsManager::AlphaLerpeGraphicsRoutine(time, Handle<engine::Graphic>(_SuperlatifImage),
                                                              praiseFrom, 1 - praiseFrom));
    StartRoutine(AnimationsManager::AlphaLerpeGraphicsRoutine(time, Handle<engine::Graphic>(_Title), 1 - praiseFrom,
                                                              praiseFrom));
}

// Runs in stages: the tiles shake, gather at one point and fade out, then one tile bearing the
// whole answer fades in and flies to its progress dot. Each stage waits for the one before.
Routine GamePlayController::WordCompleteAnimationRoutine(std::vector<Tuile*> targetTuile, std::string word, int count) {
    SoundManagers::Play(SoundsEnum::Correct_Answer);
    // One tile serves all the answers of a game; the set-up of a new game forgets it. Without a
    // tile the animation ends here, but the caller still goes on to the title or the win.
    if (!_tuileAnswerComplet) _tuileAnswerComplet = TuileManager::GetNewTuile(word);
    Tuile* flying = _tuileAnswerComplet;
    if (!flying) co_return;
    flying->gameObject()->SetActive(false);
    // The previous flight shrank this tile to nothing, so its scale must be restored before it is
    // used again.
    flying->Rect().SetLocalScale({1, 1, 1});

    // Each tile runs its own shake, so they all move together; the wait below ends when the last
    // one is still.
    for (Tuile* t : targetTuile)
        t->StartRoutine(t->VibrateRoutine(_Settings.NumberOfVibration, _Settings.TimbeByVibration, _Settings.TargetAngle));
    // Predicates capture pointers only: g++ 12 may destroy a coroutine's
    // temporaries twice, which a captured copy would not survive.
    const std::vector<Tuile*>* targets = &targetTuile;
    co_await engine::WaitWhile([targets] {
        return std::any_of(targets->begin(), targets->end(), [](const Tuile* t) { return t->IsVibrating(); });
    });

    // The tallest tile sets the common meeting point: with heights 80 and 100, every tile heads
    // for y = 50.
    float m = 0;
    for (const Tuile* t : targetTuile) m = std::max(m, t->Heigth());
    for (Tuile* t : targetTuile)
        t->StartRoutine(t->GoToDestinationInContainerWithScaleAndRotation(_Settings.TImeTravel, {0, m / 2, 0},
                                                                          t->Rect().LocalScale()));
    // Lets a frame go by before IsMoving is polled, so the wait does not judge moves that were
    // only just launched.
    co_await engine::NextFrame{};
    co_await engine::WaitWhile([targets] {
        return std::any_of(targets->begin(), targets->end(), [](const Tuile* t) { return t->IsMoving(); });
    });

    for (Tuile* t : targetTuile) t->FadeOut(_Settings.TImeTravel);
    // Made transparent before it is activated, otherwise the answer would flash up at full
    // strength ahead of its fade.
    if (engine::CanvasGroup* group = flying->OpacityGroup()) group->alpha = 0;
    flying->gameObject()->SetParent(_AnswerArea->Container());
    flying->gameObject()->SetActive(true);
    flying->UpdateInfos(word);
    flying->UpdateColor(_AnswerArea->Setting().CorectAnswerColor);
    flying->gameObject()->SetAsLastSibling();
    // A local position depends on the parent, so it is set after SetParent; a reused tile would
    // otherwise start from the last dot.
    flying->Rect().SetLocalPosition({0, 0, 0});
    co_await engine::WaitUntil([flying] { return flying->IsUpdate; });

    co_await AnimationsManager::AlphaLerpeGroupRoutine(_Settings.TImeTravel,
                                                       Handle<engine::CanvasGroup>(flying->OpacityGroup()), 0, 1);
    co_await engine::WaitSeconds(kCompletionPause);

    // The count starts at 1, so the third answer goes to _dots[2]. Fewer dots than answers may
    // exist when InitiateDot could not make them all, and then there is nowhere to fly.
    if (count < 1 || static_cast<size_t>(count) > _dots.size()) co_return;
    engine::Image* dot = _dots[static_cast<size_t>(count - 1)];
    // The dot's colour change lasts as long as the flight and is not awaited, so both finish at
    // about the same time.
    if (auto* lerp = dot->gameObject()->GetComponent<LerpColor>())
        lerp->StartRoutine(lerp->ColorLerp(_Settings.TImeTravel, dot->color, _AnswerArea->Setting().CorectAnswerColor));
    co_await flying->GoToDestinationInContainerWithScaleAndRotation(_Settings.TImeTravel, dot->transform().LocalPosition(),
                                                                    {0, 0, 0}, Handle<engine::GameObject>(_ContainerDot));
    co_await engine::WaitSeconds(kCompletionPause);
}

Routine GamePlayController::ProcessBadTile(Tuile* tuile) {
    SoundManagers::Play(SoundsEnum::Fake_Tile);
    tuile->UpdateColor(_AnswerArea->Setting().BadAnswerColor);
    co_await tuile->VibrateRoutine(_Settings.NumberOfVibration, _Settings.TimbeByVibration, _Settings.TargetAngle);
    // Tournaments get no tutorial steps, so the pointer is left null for them.
    if (TutorialManager* tuto = IsTournament() ? nullptr : Tutorial()) {
        // The lives are read before ConsumeLife, so the step is chosen on a count that still
        // includes the life this tile is about to cost.
        const WrongTileStep step =
            WrongTileStepFor(_levelIndex, SoloSettings(), CurrentLife(), TutorialManager::HasAlreadyShowWrongTile(),
                             TutorialManager::HasAlreadyShowNoMoreLife());
        if (step == WrongTileStep::WrongTile) tuto->ActivateWrongTile(tuile);
        if (step == WrongTileStep::NoMoreLife) tuto->ActivateNoMoreLife(_HeartLife);
        if (step != WrongTileStep::None) {
            co_await engine::NextFrame{};
            // The tile stays in the row until the player closes the popup. With no PopupManager
            // the wait ends at once.
            co_await engine::WaitWhile([] {
                const PopupManager* popups = PopupManager::Instance();
                return popups && popups->ISActif();
            });
        }
    }
    co_await RemoveTuileRoutine(tuile);
    ApplyThemeColor(tuile);
    ConsumeLife(1);
    // Checked after the life is paid, and after the tile is back in the grid so that it falls with
    // the others.
    if (CheckIfLastError()) co_await FallDownAnimationRoutine();
}

Routine GamePlayController::RemoveTuileRoutine(Tuile* tuile) {
    // The row list is shortened before the first suspension, so a tap during the return trip
    // already sees the new last tile.
    std::erase(_choosenTuiles, tuile);
    _AnswerArea->RemoveTuile(tuile);
    co_await _GridGame->ReturnTuileRoutine(tuile);
}

Routine GamePlayController::RemoveLastTileProcess(Tuile* tuile) {
    // Unlike a new tile, a returning one does not block taps while it travels.
    AcceptTaps();
    co_await RemoveTuileRoutine(tuile);
    ApplyThemeColor(tuile);
}

void GamePlayController::ApplyThemeColor(Tuile* tuile) const {
    if (const GameRoot* controller = GameRoot::Instance()) tuile->UpdateColor(controller->ColorTheme());
}

// [SECTION] Lives

int GamePlayController::CurrentLife() const {
    const StoreManager* store = StoreManager::Instance();
    // Lives bought or held in the wallet add to those of the game: 2 in the wallet and 3 in the
    // game show as 5.
    return (store ? store->Life() : 0) + _countLife;
}

void GamePlayController::UpdateLife() {
    const int n = CurrentLife();
    if (_CountLifeText) _CountLifeText->SetText(std::to_string(n));
    // The hearts exclude each other, and both are hidden when the level has no lives or the total
    // has dropped below zero.
    if (_HeartLife) _HeartLife->SetActive(n > 0 && _hasLife);
    if (_HeartNoLife) _HeartNoLife->SetActive(n == 0 && _hasLife);
}

void GamePlayController::ConsumeLife(int count) {
    StoreManager* store = StoreManager::Instance();
    // The wallet pays first and the game's own lives only once it is empty. With 1 in the wallet
    // and 0 in the game, the first wrong tile empties the wallet and the second takes _countLife
    // to -1.
    if (!store || store->Life() <= 0) {
        _countLife -= count;
    } else {
        store->AddOrUseLife(-count);
    }
    UpdateLife();
}

bool GamePlayController::CheckIfLastError() const {
    if (_Debug && DebugIsLastError) return true;
    if (_Debug && DebugForceToContinue) return false;
    // Zero is still playable: with 3 lives and an empty wallet, three wrong tiles are survived and
    // the fourth ends the game.
    return _countLife < 0;
}

}  // namespace zorvic
