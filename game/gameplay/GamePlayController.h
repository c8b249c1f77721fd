#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GamePlayControllerSetting.h"
#include "game/gameplay/ListImage.h"
#include "game/gameplay/ListWordGamePlay.h"
#include "game/gameplay/SoloModeSetting.h"
#include "game/shell/View.h"

namespace zorvic {

class AnswerArea;
class GridGame;
class PopupGameOver;
class Tuile;
class TuileManager;
struct LevelBO;
struct ListeLevelBO;
struct TournamentBO;

// The level-play screen and its rules: builds the answer engine and the
// tiles of a solo level or a tournament draw, takes every tap on a tile,
// runs the good- and bad-tile sequences, counts answers on the progress
// dots and lives on the heart, and hands over to the win views.
class GamePlayController : public View {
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

    void Awake() override;
    void Start() override;

private:
    void Initialisation();
    engine::Routine InitialisationRoutine();
    void InitiateDot(int count);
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
    engine::Routine GameOverRoutine();
    // Start-of-level guidance; the tutorial fills it in.
    void ActivateTutorial();
    engine::Routine UnActivateRoutine(std::function<void()> action);
    void HandOverWin();
    void CrossFadeTitle(bool showPraise);
    void ApplyThemeColor(Tuile* tuile) const;
    void ShowJokerCounts();
    void EnsureSubscribed();
    bool IsTournament() const;
    const SoloModeSetting& SoloSettings() const;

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
    int _countIndiceVideo = 0;
    int _countFakeTile = 0;
    float _timeLastUseIndice = 0;
    int _reward = 0;
    bool _tuileInteractable = false;
    bool _hasLife = false;
    bool _hasChrono = false;
    bool _gelChrono = false;
    int64_t _startTimeChrono = 0;
    std::string _formatChrono = "{0}:{1}:<size=80%>{2}";
    std::string _formatTitle = "{0} {1}";
    bool _subscribed = false;
};

}  // namespace zorvic
