#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GamePlayBoard.h"
#include "game/gameplay/GamePlayChrono.h"
#include "game/gameplay/GamePlayControllerSetting.h"
#include "game/gameplay/GamePlayJokers.h"
#include "game/gameplay/GamePlayWin.h"
#include "game/gameplay/ListImage.h"
#include "game/gameplay/ListWordGamePlay.h"
#include "game/gameplay/SoloModeSetting.h"
#include "game/common/RemoteKEY.h"
#include "game/common/View.h"

namespace zorvic {

class AnswerArea;
class GridGame;
class PopupGameOver;
class Tuile;
class TuileManager;
class TutorialManager;
struct LevelBO;
struct ListeLevelBO;
struct TournamentBO;

// The step a solo level offers when it starts; at most one.
enum class LevelTutorialStep { None, FirstTile, Lives, Clue, ClueVideo, Trash, Magnifier };
// The step a wrong tile of a solo level offers.
enum class WrongTileStep { None, WrongTile, NoMoreLife };

// The level-play screen and its rules: builds the answer engine and the
// tiles of a solo level or a tournament draw, takes every tap on a tile,
// runs the good- and bad-tile sequences, counts answers on the progress
// dots and lives on the heart, offers the four jokers, times tournament
// games, drops the tiles at a game over and hands over to the win views.
// Each part keeps its state in its own struct and its rules in its own file:
// GamePlayBoard (taps, judging, lives), GamePlayJokers, GamePlayChrono (with
// the game over), GamePlayWin (hand-over and leaving), and the tutorial hooks
// in GamePlayTutorial.cpp; this file's .cpp sets a game up.
class GamePlayController : public View,
                           private GamePlayBoard,
                           private GamePlayJokers,
                           private GamePlayChrono,
                           private GamePlayWin {
public:
    engine::Action<> JokerBonusTileAction;
    engine::Action<> JokerTrashAction;
    engine::Action<> JokerAction;

    // Authored with the scene.
    GamePlayControllerSetting _Settings;
    engine::Button* _ReturnHome = nullptr;
    PopupGameOver* _PopupGameOver = nullptr;
    engine::GameObject* _ContainerDot = nullptr;
    // Makes one progress dot (an Image with a LerpColor) inside the container.
    std::function<engine::GameObject*(engine::GameObject* parent)> _DotTemplate;
    engine::Text* _Title = nullptr;
    engine::Text* _CountLifeText = nullptr;
    engine::Text* _Chrono = nullptr;
    engine::GameObject* _HeartLife = nullptr;
    engine::GameObject* _HeartNoLife = nullptr;
    std::vector<engine::GameObject*> _BackgroundGraphics;
    // The praise word shown over the title when an answer is found.
    engine::Text* _SuperlatifImage = nullptr;
    engine::Button* _IndiceVideoButton = nullptr;
    engine::Button* _IndicesPieceButton = nullptr;
    engine::Button* _LoupesButton = nullptr;
    engine::Button* _TrashsButton = nullptr;
    engine::Text* _IndicesPieceText = nullptr;
    engine::Text* _TrashsPieceText = nullptr;
    engine::Text* _TrashCountText = nullptr;
    // The prices on the coin faces of the clue and trash buttons.
    engine::Text* _IndicesPriceText = nullptr;
    engine::Text* _TrashsPriceText = nullptr;
    engine::CanvasGroup* _ViewGroup = nullptr;
    engine::CanvasGroup* _IndicePieceCoinGroup = nullptr;
    engine::CanvasGroup* _IndicePieceCountGroup = nullptr;
    engine::CanvasGroup* _TrashPieceCoinGroup = nullptr;
    engine::CanvasGroup* _TrashPieceCountGroup = nullptr;
    // The praise words, one set per language.
    ListImage _UsefulImageList;

    // Debug switches, only read while _Debug is set.
    bool _Debug = false;
    bool NextTuileISWrong = false;
    bool DebugIsLastError = false;
    bool DebugIsLastRigth = false;
    bool DebugForceToContinue = false;
    bool _DebugCanContinue = false;
    bool DebugUseTestList = false;
    std::vector<std::string> TestList;

    void Initialisation(const LevelBO& level, const ListeLevelBO& liste);
    void Initialisation(const TournamentBO& tournament);
    // With an action: fade out first, then leave and run it.
    void UnActivate(std::function<void()> action = {});

    void ClickOnTuile(Tuile* tuile);
    // A tile still in the grid (neither in the row nor completed) with this text.
    Tuile* FindTuileInGrid(const std::string& text) const;
    // A tile the player may tap next; none when the row follows no answer's cut.
    Tuile* FindNextIndiceTile();

    // Jokers, behind the four buttons.
    void ActivateTrash();
    void ActivateIndicePiece();
    void ActivateIndiceVideo();
    void ActivateLoupe();
    // Plays one clue tile for the player; false when none could be played.
    bool ActivateIndice();
    // The follow-up of a rewarded video clue; timeGel is when the video was asked for.
    void IndiceVideoSuccess(int64_t timeGel);
    void UpdateIndicePiece();
    void UpdateTrash();
    void UpdateIndiceVideo();

    // Game over: the continue button calls it with true, give up with false.
    void ClickOnRetry(bool isResume);
    // Strictly more coins than the price (or the debug switch).
    bool CheckIfCanRetry() const;
    // Carries on with the same game: full lives, fallen tiles dealt out again.
    void RetryInitialisation();

    // "{minutes}:{seconds}:<size=80%>{milliseconds}"; hours are dropped.
    std::string ChronoText(int64_t elapsedMs) const;

    const ListWordGamePlay* WordGame() const { return _listWordGamePlay.get(); }
    TuileManager* Tiles() const { return _TuileManager; }
    const std::vector<Tuile*>& ChoosenTuiles() const { return _choosenTuiles; }
    const std::vector<Tuile*>& CompletedTuiles() const { return _completedTuiles; }
    const std::vector<engine::Image*>& Dots() const { return _dots; }
    bool TuileInteractable() const { return _tuileInteractable; }
    int CountWordComplete() const { return _countWordComplete; }
    int CountLife() const { return _countLife; }
    int CountLifeMax() const { return _countLifeMax; }
    int CurrentLife() const;
    int Reward() const { return _reward; }
    bool HasLife() const { return _hasLife; }
    int CountFakeTile() const { return _countFakeTile; }
    int CountIndiceVideo() const { return _countIndiceVideo; }
    bool HasChrono() const { return _hasChrono; }
    bool GelChrono() const { return _gelChrono; }
    int64_t StartTimeChrono() const { return _startTimeChrono; }

    // First matching line wins: level 0, lives, paid clue, video clue, the
    // first level with decoys, magnifier.
    static LevelTutorialStep LevelStartStep(int levelIndex, const SoloModeSetting& solo, int firstLevelToAppearTrash);
    static WrongTileStep WrongTileStepFor(int levelIndex, const SoloModeSetting& solo, int currentLife,
                                          bool wrongTileShown, bool noMoreLifeShown);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // [Starting a game] GamePlayController.cpp
    void Initialisation();
    engine::Routine InitialisationRoutine();
    void InitiateDot(int count);
    engine::Color ThemeColor() const;
    void EnsureSubscribed();
    void WireButtons();
    bool IsTournament() const;
    const SoloModeSetting& SoloSettings() const;

    // [Board and taps] GamePlayBoard.cpp
    void UpdateLife();
    bool CheckIfRigth(const std::string& word);
    bool CheckIfWordComplete() const;
    bool CheckListComplete() const;
    bool IsLastTuile(const Tuile* tuile) const;
    bool IsCompleted(const Tuile* tuile) const;
    engine::Routine NewTileProcess(Tuile* tuile, std::vector<Tuile*> animationTarget, bool rigthTile, int countComplet,
                                   bool wordComplete, bool listComplete);
    engine::Routine ProcessGoodTile(Tuile* tuile, std::vector<Tuile*> animationTarget, int countComplet,
                                    bool wordComplete, bool listComplete);
    engine::Routine ProcessBadTile(Tuile* tuile);
    engine::Routine RemoveLastTileProcess(Tuile* tuile);
    engine::Routine RemoveTuileRoutine(Tuile* tuile);
    engine::Routine WordCompleteAnimationRoutine(std::vector<Tuile*> targetTuile, std::string word, int count);
    void ConsumeLife(int count);
    bool CheckIfLastError() const;
    // Taps come back after a sequence, unless the list is done.
    void AcceptTaps();
    void CrossFadeTitle(bool showPraise);
    void ApplyThemeColor(Tuile* tuile) const;

    // [Jokers] GamePlayJokers.cpp
    engine::Routine TrashJokerRoutine();
    // The decoy tile the trash takes next: one still in the grid.
    Tuile* NextFakeTile() const;
    engine::Routine LoupeJokerRoutine();
    void OpenShop() const;
    // Stock face at rest while there is a stock, price face otherwise.
    static void SwitchFaces(int stock, engine::CanvasGroup* countGroup, engine::CanvasGroup* coinGroup);
    // Remote prices, truncated; a broken value reads as free.
    static int Price(RemoteKEY key);
    // A rewarded video is over, with or without its reward.
    void OnRewardVideoOver();

    // [Tutorial hooks] GamePlayTutorial.cpp
    void ActivateTutorial();
    void ActivateTutorialTournament();
    engine::Routine ChronoAfterTutorialRoutine();
    // Filled in by the tutorial.
    void ShowLevelTutorial();
    static TutorialManager* Tutorial();
    void ShowTournamentFirstGameTutorial();

    // [Chrono and game over] GamePlayChrono.cpp
    engine::Routine FallDownAnimationRoutine();
    void SetBackgroundGraphics(bool shown);
    void GiveFallingBody(Tuile& tuile) const;
    void PrepareFloor();
    void RemoveFloor();

    // [Hand-over to the win view, leaving] GamePlayWin.cpp
    void HandOverWin();
    engine::Routine UnActivateRoutine(std::function<void()> action);

    std::string _formatTitle = "{0} {1}";
    // Counts the games started, so a late video follow-up can tell its game is gone.
    int _gameNumber = 0;
    bool _subscribed = false;
};

}  // namespace zorvic
