/*
 * Builds a game in three stages. A public Initialisation turns a level or a tournament into an
 * answer engine and a set of counts; the private one wipes what the last game left and refreshes
 * the screen; InitialisationRoutine then fades the view in, deals the tiles and opens the taps.
 * The order matters, as each stage reads what the one before stored. Subscriptions and button
 * wiring are done once and serve every later game.
 */
#include "game/gameplay/GamePlayController.h"

#include <algorithm>

#include "engine/platform/Clock.h"
#include "game/content/LevelBO.h"
#include "game/content/LevelManager.h"
#include "game/content/ListeLevelBO.h"
#include "game/gameplay/AnswerArea.h"
#include "game/gameplay/GamePlayShared.h"
#include "game/gameplay/GridGame.h"
#include "game/gameplay/PopupGameOver.h"
#include "game/gameplay/Tuile.h"
#include "game/gameplay/TuileManager.h"
#include "game/online/TournamentBO.h"
#include "game/presentation/AnimationsManager.h"
#include "game/presentation/ListExtension.h"
#include "game/presentation/SoundManagers.h"
#include "game/services/AdsManagerAbstract.h"
#include "game/common/GameRoot.h"
#include "game/store/StoreManager.h"
#include "game/tutorial/TutorialManager.h"
#include "sdk/Services.h"

// Setting a game up: the wiring of the screen, a solo level or a tournament
// draw turned into a board, and the start of play. The other parts of the
// controller are in GamePlayBoard, GamePlayJokers, GamePlayChrono,
// GamePlayTutorial and GamePlayWin.

namespace zorvic {

using engine::Handle;
using engine::Routine;
using namespace gameplay;

// [SECTION] Set-up

void GamePlayController::Awake() {
    // The three helpers must sit on the same object as this controller; the set-up routine relies
    // on the tile manager and the grid being there.
    _TuileManager = gameObject()->GetComponent<TuileManager>();
    _GridGame = gameObject()->GetComponent<GridGame>();
    _AnswerArea = gameObject()->GetComponent<AnswerArea>();
}

void GamePlayController::Start() { EnsureSubscribed(); }

// The wallet may be created after this screen, so the first game subscribes.
void GamePlayController::EnsureSubscribed() {
    // Start and each new game both come here; the flag keeps handlers and buttons from being wired
    // twice, which would make one click act twice.
    if (_subscribed) return;
    _subscribed = true;
    if (StoreManager* store = StoreManager::Instance()) {
        store->UpdateLifeAction += [this] { UpdateLife(); };
        store->UpdateIndiceAction += [this] { UpdateIndicePiece(); };
        store->UpdateTrashAction += [this] { UpdateTrash(); };
        // Coins pay for both clues and trash, so a change in their number refreshes both buttons.
        store->UpdatePieceAction += [this] {
            UpdateIndicePiece();
            UpdateTrash();
        };
    }
    JokerAction += [] { SoundManagers::Play(SoundsEnum::Joker); };
    // The display freezes while a video clue plays; any end of the video
    // thaws it, rewarded or not.
    if (Ads()) {
        // The ads service may call after this screen is gone; the handle then gives null and the
        // event is ignored.
        Handle<GamePlayController> self(this);
        sdk::IAdsService& ads = sdk::Services::Ads();
        ads.RewardedVideoClosed += [self] {
            if (GamePlayController* game = self.Get()) game->OnRewardVideoOver();
        };
        ads.RewardedVideoShowFailed += [self](const sdk::AdError&) {
            if (GamePlayController* game = self.Get()) game->OnRewardVideoOver();
        };
    }
    WireButtons();
}

void GamePlayController::WireButtons() {
    OnClick(_ReturnHome, [] {
        if (GameRoot* controller = GameRoot::Instance()) controller->ReturnHomeMode();
    });
    OnClick(_TrashsButton, [this] { ActivateTrash(); });
    OnClick(_IndicesPieceButton, [this] { ActivateIndicePiece(); });
    OnClick(_IndiceVideoButton, [this] { ActivateIndiceVideo(); });
    OnClick(_LoupesButton, [this] {
        JokerAction.Invoke();
        ActivateLoupe();
    });
    // Wire any button that is not part of the popup above this line, or it stays dead on a screen
    // without one.
    if (!_PopupGameOver) return;
    OnClick(_PopupGameOver->GameOverButton(), [this] { ClickOnRetry(false); });
    OnClick(_PopupGameOver->TryAgainButton(), [this] { ClickOnRetry(true); });
}

bool GamePlayController::IsTournament() const {
    const GameRoot* controller = GameRoot::Instance();
    return controller && controller->GameMode == GameModeEnum::Tournament;
}

const SoloModeSetting& GamePlayController::SoloSettings() const {
    // Static, because a reference is returned and the defaults must outlive the call.
    static const SoloModeSetting kDefaults;
    const GameRoot* controller = GameRoot::Instance();
    return controller && controller->SoloModeSetting() ? *controller->SoloModeSetting() : kDefaults;
}

engine::Color GamePlayController::ThemeColor() const {
    const GameRoot* controller = GameRoot::Instance();
    return controller ? controller->ColorTheme() : engine::Color{1, 1, 1, 1};
}

// [SECTION] Starting a game

void GamePlayController::Initialisation(const LevelBO& level, const ListeLevelBO& liste) {
    std::vector<std::string> answers = liste.answers;
    if (_Debug && DebugUseTestList && !TestList.empty()) answers = TestList;
    _listWordGamePlay = std::make_unique<ListWordGamePlay>(answers);
    // The title counts the authored answers, even while the debug test list is being played.
    if (_Title) _Title->SetText(Format(_formatTitle, {std::to_string(liste.answers.size()), liste.title}));

    const SoloModeSetting& solo = SoloSettings();
    _levelIndex = level.index;
    _countLifeMax = level.liveCount;
    _countFakeTile = level.fakeTileCount;
    _countIndiceVideo = solo.MaxVideoIndice;
    // Each feature appears from its threshold level on: with a threshold of 5, level 4 hides the
    // button and level 5 shows it.
    SetShown(_IndicesPieceButton, _levelIndex >= solo.IndexLevelIndicePiece);
    SetShown(_IndiceVideoButton, _levelIndex >= solo.IndexLevelIndiceVideo);
    SetShown(_LoupesButton, _levelIndex >= solo.IndexLevelLoupe);
    _hasLife = _levelIndex >= solo.IndexLevelLife;

    // Decoys count towards the reward: 12 pieces and 3 decoys give Reward(15). The set-up routine
    // may lower the decoy count later, but it does not recompute the reward.
    const int tiles = static_cast<int>(_listWordGamePlay->GetCutWords().size()) + _countFakeTile;
    _reward = LevelManager::Reward(tiles);
    _hasChrono = false;
    // A solo game uses the chrono label for its level, such as #7; with _hasChrono false, Update
    // does not write over it.
    if (_Chrono) _Chrono->SetText(Format("#{0}", {std::to_string(_levelIndex)}));
    // The first level played with decoys becomes the one that teaches the trash.
    if (_countFakeTile > 0 && TutorialManager::FirstLevelToAppearTrash() == -1)
        TutorialManager::SetFirstLevelToAppearTrash(_levelIndex);
    // Comes last, since the shared set-up reads the engine, the life maximum and the decoy count
    // stored above.
    Initialisation();
}

void GamePlayController::Initialisation(const TournamentBO& tournament) {
    // A tournament without a list gives no answers and an empty title instead of failing.
    const std::vector<std::string> all = tournament.list ? tournament.list->answers : std::vector<std::string>{};
    std::vector<std::string> answers = ListExtension::Shuffle(all);
    // Cutting a shuffled list makes a random draw: 20 answers with a count of 8 keep the first 8
    // of the shuffle. A shorter list stays whole. The clamp matters because a negative count cast
    // to size_t would become huge and nothing would be cut.
    if (answers.size() > static_cast<size_t>(std::max(0, tournament.answer_count)))
        answers.resize(static_cast<size_t>(std::max(0, tournament.answer_count)));
    _listWordGamePlay = std::make_unique<ListWordGamePlay>(answers);
    const std::string title = tournament.list ? tournament.list->title : std::string();
    if (_Title) _Title->SetText(Format(_formatTitle, {std::to_string(tournament.answer_count), title}));

    _countLifeMax = tournament.lives_count;
    _countFakeTile = tournament.fake_tile_count;
    _countIndiceVideo = SoloSettings().MaxVideoIndice;
    SetShown(_IndicesPieceButton, true);
    SetShown(_IndiceVideoButton, true);
    SetShown(_LoupesButton, true);
    SetShown(_TrashsButton, true);
    _hasLife = true;
    _hasChrono = true;
    // A freeze left over from the last game's video clue must not stop this stopwatch.
    _gelChrono = false;
    _startTimeChrono = engine::Clock::UnixMs();
    Initialisation();
}

void GamePlayController::Initialisation() {
    EnsureSubscribed();
    // A game started over from inside a running sequence leaves that sequence behind.
    StopAllRoutines();
    // A reward callback from an earlier game compares this number with the one it captured, and
    // drops out when they differ.
    ++_gameNumber;
    // Cleared by hand, because a trash sequence cut short by StopAllRoutines never reaches its own
    // end.
    _trashRunning = false;
    RemoveFloor();
    if (_PopupGameOver) _PopupGameOver->UnActivate();
    Show();
    _listComplete = false;
    // The tile lists and pointers are dropped here because they refer to the last game's tiles,
    // which are about to be dealt afresh.
    _trashedTuile = nullptr;
    _trashCounts.reset();
    _choosenTuiles.clear();
    _completedTuiles.clear();
    if (_AnswerArea) _AnswerArea->Clean();
    // The new game's tiles come back from the pool, the completed-answer tile with them.
    _tuileAnswerComplet = nullptr;
    SetBackgroundGraphics(true);

    _countWordComplete = 0;
    // A win leaves the praise showing, and a stopped cross-fade can leave either text half
    // visible, so both are put back to their resting state.
    if (_SuperlatifImage) _SuperlatifImage->color.a = 0;
    if (_Title) _Title->color.a = 1;
    _countLife = _countLifeMax;
    UpdateLife();
    InitiateDot(_listWordGamePlay->CountWords());
    UpdateIndicePiece();
    UpdateTrash();
    // The last game may have spent its video clues or stopped a magnifier midway.
    UpdateIndiceVideo();
    SetInteractable(_LoupesButton, true);
    // This has the last word for both modes: even a tournament shows the trash only when there are
    // decoys to throw.
    SetShown(_TrashsButton, _countFakeTile > 0);
    StartRoutine(InitialisationRoutine());
}

Routine GamePlayController::InitialisationRoutine() {
    // Taps stay shut until the tiles are laid out and have their handlers.
    _tuileInteractable = false;
    co_await AnimationsManager::AlphaLerpeGroupRoutine(kViewFadeTime, Handle<engine::CanvasGroup>(_ViewGroup), 0, 1);
    std::vector<std::string> answers;
    // Glues each answer's pieces back together, so "ba", "na", "na" become "banana"; the tile
    // manager gets the whole answers along with the pieces when it makes the decoys.
    for (const std::vector<std::string>& pieces : _listWordGamePlay->CutWords()) {
        std::string joined;
        for (const std::string& piece : pieces) joined += piece;
        answers.push_back(std::move(joined));
    }
    _TuileManager->SetTuile(_listWordGamePlay->GetCutWords(), _countFakeTile, answers);
    // Decoys the language could not give (no file, or every draw inside an
    // answer) are not there to throw.
    const int decoys = _TuileManager->CountFakeTuiles();
    // With 4 decoys wanted and 2 dealt, the count drops to 2 and the trash counts are worked out
    // anew; with none dealt, the button goes away.
    if (_countFakeTile > decoys) {
        _countFakeTile = decoys;
        _trashCounts.reset();
        UpdateTrash();
        SetShown(_TrashsButton, _countFakeTile > 0);
    }
    // The layout has to be finished before the tiles take their places from it and the scale
    // animation runs.
    co_await _GridGame->BuildGridAwaiter(0, std::nullopt);
    const std::vector<Tuile*> tuiles = _TuileManager->Tuiles();
    for (Tuile* tuile : tuiles) tuile->ApplyGridInfos(0);
    _GridGame->LaunchScaleAnimation(tuiles);
    // Each handler captures its own tile, so ClickOnTuile knows which one was tapped.
    for (Tuile* tuile : tuiles) tuile->ActionOnClick += [this, tuile] { ClickOnTuile(tuile); };
    _tuileInteractable = true;
    ActivateTutorial();
}

void GamePlayController::InitiateDot(int count) {
    // Dots are kept between games and only hidden: after a game with 5 answers, one with 3 shows
    // three of them and one with 7 makes two more.
    for (engine::Image* dot : _dots) dot->gameObject()->SetActive(false);
    for (int i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(i);
        if (at >= _dots.size()) {
            engine::GameObject* made = _DotTemplate && _ContainerDot ? _DotTemplate(_ContainerDot) : nullptr;
            engine::Image* image = made ? made->GetComponent<engine::Image>() : nullptr;
            // Without a template or an Image the row of dots simply stays short, which the
            // completion animation allows for.
            if (!image) return;
            _dots.push_back(image);
        }
        // Back to faint white, since a dot reused from an earlier game still has the colour of a
        // found answer.
        _dots[at]->color = {1, 1, 1, 0.2f};
        _dots[at]->gameObject()->SetActive(true);
    }
}

}  // namespace zorvic
