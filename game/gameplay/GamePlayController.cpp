#include "game/gameplay/GamePlayController.h"
#include "game/tutorial/TutorialManager.h"

#include <algorithm>
#include <array>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/ui/LayoutElement.h"
#include "game/content/LevelBO.h"
#include "game/content/LevelManager.h"
#include "game/content/ListeLevelBO.h"
#include "game/gameplay/AnswerArea.h"
#include "game/gameplay/GridGame.h"
#include "game/gameplay/PopupGameOver.h"
#include "game/gameplay/Tuile.h"
#include "game/gameplay/TuileManager.h"
#include "game/online/TournamentBO.h"
#include "game/presentation/AnimationsManager.h"
#include "game/presentation/LerpColor.h"
#include "game/presentation/ListExtension.h"
#include "game/presentation/PopupManager.h"
#include "game/presentation/SoundManagers.h"
#include "game/services/AdsManagerAbstract.h"
#include "game/shell/GameController.h"
#include "game/shell/PreferenceKeys.h"
#include "game/shell/RemoteConfigManager.h"
#include "game/store/StoreManager.h"
#include "sdk/Services.h"

namespace zorvic {

// Table of contents
// [SECTION] Set-up
// [SECTION] Starting a game
// [SECTION] Taps
// [SECTION] Judging a tile
// [SECTION] Lives
// [SECTION] Joker buttons
// [SECTION] Trash, clue, video clue, magnifier
// [SECTION] Chrono and tutorial
// [SECTION] Game over
// [SECTION] Leaving

using engine::Handle;
using engine::Routine;

namespace {

// The fade of the whole view when a game starts and when it is left.
constexpr float kViewFadeTime = 0.4f;
// The pauses of the completion animation.
constexpr double kCompletionPause = 0.1;
// Clue presses closer together than this are ignored.
constexpr float kClueSpacing = 1.0f;
// Clues cost nothing on the first solo levels, up to this index.
constexpr int kLastFreeClueLevel = 2;
// The cross-fade between the stock and the price face of a joker button.
constexpr float kFaceFadeTime = 0.2f;
// A video clue button with no video left fades to this opacity.
constexpr float kSpentVideoAlpha = 0.4f;
// The magnifier's gather and deal moves, and the pause between them.
constexpr float kLoupeMoveTime = 0.1f;
constexpr double kLoupePause = 0.1;
// The tiles fall this long before the game-over popup opens.
constexpr double kFallTime = 1.0;

// "{0} {1}" style patterns.
std::string Format(std::string pattern, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string key = std::to_string(i);
        key.insert(key.begin(), '{');
        key.push_back('}');
        for (size_t at = pattern.find(key); at != std::string::npos; at = pattern.find(key, at + args[i].size()))
            pattern.replace(at, key.size(), args[i]);
    }
    return pattern;
}

void SetShown(engine::Component* widget, bool shown) {
    if (widget) widget->gameObject()->SetActive(shown);
}

void SetText(engine::Text* text, int value) {
    if (text) text->SetText(std::to_string(value));
}

void SetInteractable(engine::Button* button, bool interactable) {
    if (button) button->interactable = interactable;
}

void OnClick(engine::Button* button, std::function<void()> action) {
    if (button) button->onClick += std::move(action);
}

bool Contains(const std::vector<Tuile*>& list, const Tuile* tuile) {
    return std::find(list.begin(), list.end(), tuile) != list.end();
}

// Where a coin flight starts: the object's place on screen.
engine::Vec3 WorldPositionOf(const engine::GameObject* go) { return go ? go->Transform().Position() : engine::Vec3{}; }
engine::Vec3 WorldPositionOf(const engine::Component* widget) {
    return WorldPositionOf(widget ? widget->gameObject() : nullptr);
}

AdsManagerAbstract* Ads() {
    const GameController* controller = GameController::Instance();
    return controller ? controller->AdsManager() : nullptr;
}

template <class T>
T* GetOrAdd(engine::GameObject* go) {
    T* found = go->GetComponent<T>();
    return found ? found : go->AddComponent<T>();
}

}  // namespace

// [SECTION] Set-up

void GamePlayController::Awake() {
    _TuileManager = gameObject()->GetComponent<TuileManager>();
    _GridGame = gameObject()->GetComponent<GridGame>();
    _AnswerArea = gameObject()->GetComponent<AnswerArea>();
}

void GamePlayController::Start() { EnsureSubscribed(); }

// The wallet may be created after this screen, so the first game subscribes.
void GamePlayController::EnsureSubscribed() {
    if (_subscribed) return;
    _subscribed = true;
    if (StoreManager* store = StoreManager::Instance()) {
        store->UpdateLifeAction += [this] { UpdateLife(); };
        store->UpdateIndiceAction += [this] { UpdateIndicePiece(); };
        store->UpdateTrashAction += [this] { UpdateTrash(); };
        store->UpdatePieceAction += [this] {
            UpdateIndicePiece();
            UpdateTrash();
        };
    }
    JokerAction += [] { SoundManagers::Play(SoundsEnum::Joker); };
    // The display freezes while a video clue plays; any end of the video
    // thaws it, rewarded or not.
    if (Ads()) {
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
        if (GameController* controller = GameController::Instance()) controller->ReturnHomeMode();
    });
    OnClick(_TrashsButton, [this] { ActivateTrash(); });
    OnClick(_IndicesPieceButton, [this] { ActivateIndicePiece(); });
    OnClick(_IndiceVideoButton, [this] { ActivateIndiceVideo(); });
    OnClick(_LoupesButton, [this] {
        JokerAction.Invoke();
        ActivateLoupe();
    });
    if (!_PopupGameOver) return;
    OnClick(_PopupGameOver->GameOverButton(), [this] { ClickOnRetry(false); });
    OnClick(_PopupGameOver->TryAgainButton(), [this] { ClickOnRetry(true); });
}

bool GamePlayController::IsTournament() const {
    const GameController* controller = GameController::Instance();
    return controller && controller->GameMode == GameModeEnum::Tournament;
}

const SoloModeSetting& GamePlayController::SoloSettings() const {
    static const SoloModeSetting kDefaults;
    const GameController* controller = GameController::Instance();
    return controller && controller->SoloModeSetting() ? *controller->SoloModeSetting() : kDefaults;
}

int GamePlayController::CurrentLife() const {
    const StoreManager* store = StoreManager::Instance();
    return (store ? store->Life() : 0) + _countLife;
}

// [SECTION] Starting a game

void GamePlayController::Initialisation(const LevelBO& level, const ListeLevelBO& liste) {
    std::vector<std::string> answers = liste.answers;
    if (_Debug && DebugUseTestList && !TestList.empty()) answers = TestList;
    _listWordGamePlay = std::make_unique<ListWordGamePlay>(answers);
    if (_Title) _Title->SetText(Format(_formatTitle, {std::to_string(liste.answers.size()), liste.title}));

    const SoloModeSetting& solo = SoloSettings();
    _levelIndex = level.index;
    _countLifeMax = level.liveCount;
    _countFakeTile = level.fakeTileCount;
    _countIndiceVideo = solo.MaxVideoIndice;
    SetShown(_IndicesPieceButton, _levelIndex >= solo.IndexLevelIndicePiece);
    SetShown(_IndiceVideoButton, _levelIndex >= solo.IndexLevelIndiceVideo);
    SetShown(_LoupesButton, _levelIndex >= solo.IndexLevelLoupe);
    _hasLife = _levelIndex >= solo.IndexLevelLife;

    const int tiles = static_cast<int>(_listWordGamePlay->GetCutWords().size()) + _countFakeTile;
    _reward = LevelManager::Reward(tiles);
    _hasChrono = false;
    if (_Chrono) _Chrono->SetText(Format("#{0}", {std::to_string(_levelIndex)}));
    // The first level played with decoys becomes the one that teaches the trash.
    if (_countFakeTile > 0 && TutorialManager::FirstLevelToAppearTrash() == -1)
        TutorialManager::SetFirstLevelToAppearTrash(_levelIndex);
    Initialisation();
}

void GamePlayController::Initialisation(const TournamentBO& tournament) {
    const std::vector<std::string> all = tournament.list ? tournament.list->answers : std::vector<std::string>{};
    std::vector<std::string> answers = ListExtension::Shuffle(all);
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
    _gelChrono = false;
    _startTimeChrono = engine::Clock::UnixMs();
    Initialisation();
}

void GamePlayController::Initialisation() {
    EnsureSubscribed();
    // A game started over from inside a running sequence leaves that sequence behind.
    StopAllRoutines();
    ++_gameNumber;
    _trashRunning = false;
    RemoveFloor();
    if (_PopupGameOver) _PopupGameOver->UnActivate();
    Show();
    _listComplete = false;
    _trashedTuile = nullptr;
    _trashCounts.reset();
    _choosenTuiles.clear();
    _completedTuiles.clear();
    if (_AnswerArea) _AnswerArea->Clean();
    // The new game's tiles come back from the pool, the completed-answer tile with them.
    _tuileAnswerComplet = nullptr;
    SetBackgroundGraphics(true);

    _countWordComplete = 0;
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
    SetShown(_TrashsButton, _countFakeTile > 0);
    StartRoutine(InitialisationRoutine());
}

Routine GamePlayController::InitialisationRoutine() {
    _tuileInteractable = false;
    co_await AnimationsManager::AlphaLerpeGroupRoutine(kViewFadeTime, Handle<engine::CanvasGroup>(_ViewGroup), 0, 1);
    std::vector<std::string> answers;
    for (const std::vector<std::string>& pieces : _listWordGamePlay->CutWords()) {
        std::string joined;
        for (const std::string& piece : pieces) joined += piece;
        answers.push_back(std::move(joined));
    }
    _TuileManager->SetTuile(_listWordGamePlay->GetCutWords(), _countFakeTile, answers);
    // Decoys the language could not give (no file, or every draw inside an
    // answer) are not there to throw.
    const int decoys = _TuileManager->CountFakeTuiles();
    if (_countFakeTile > decoys) {
        _countFakeTile = decoys;
        _trashCounts.reset();
        UpdateTrash();
        SetShown(_TrashsButton, _countFakeTile > 0);
    }
    co_await _GridGame->BuildGridAwaiter(0, std::nullopt);
    const std::vector<Tuile*> tuiles = _TuileManager->Tuiles();
    for (Tuile* tuile : tuiles) tuile->ApplyGridInfos(0);
    _GridGame->LaunchScaleAnimation(tuiles);
    for (Tuile* tuile : tuiles) tuile->ActionOnClick += [this, tuile] { ClickOnTuile(tuile); };
    _tuileInteractable = true;
    ActivateTutorial();
}

void GamePlayController::InitiateDot(int count) {
    for (engine::Image* dot : _dots) dot->gameObject()->SetActive(false);
    for (int i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(i);
        if (at >= _dots.size()) {
            engine::GameObject* made = _DotTemplate && _ContainerDot ? _DotTemplate(_ContainerDot) : nullptr;
            engine::Image* image = made ? made->GetComponent<engine::Image>() : nullptr;
            if (!image) return;
            _dots.push_back(image);
        }
        _dots[at]->color = {1, 1, 1, 0.2f};
        _dots[at]->gameObject()->SetActive(true);
    }
}

void GamePlayController::UpdateLife() {
    const int n = CurrentLife();
    if (_CountLifeText) _CountLifeText->SetText(std::to_string(n));
    if (_HeartLife) _HeartLife->SetActive(n > 0 && _hasLife);
    if (_HeartNoLife) _HeartNoLife->SetActive(n == 0 && _hasLife);
}

// [SECTION] Taps

void GamePlayController::ClickOnTuile(Tuile* tuile) {
    // A found answer's tiles stay on screen, faded: they are not in play any
    // more; nor is a decoy on its way to the trash, nor anything once the list is done.
    if (!_tuileInteractable || _listComplete || !tuile || IsCompleted(tuile) || tuile == _trashedTuile) return;
    if (Contains(_choosenTuiles, tuile)) {
        if (!IsLastTuile(tuile)) {
            engine::Log::Info("Click on tuile not here");
            return;
        }
        _listWordGamePlay->RemoveLastWordToAnswer();
        SoundManagers::Play(SoundsEnum::TileReturn);
        StartRoutine(RemoveLastTileProcess(tuile));
        return;
    }
    _choosenTuiles.push_back(tuile);
    const bool right = CheckIfRigth(tuile->Text());
    if (right && CheckIfWordComplete()) {
        ++_countWordComplete;
        _completedTuiles.insert(_completedTuiles.end(), _choosenTuiles.begin(), _choosenTuiles.end());
        // From the last answer on the game is won: a tap now could only cost a life.
        _listComplete = CheckListComplete();
        StartRoutine(NewTileProcess(tuile, _choosenTuiles, true, _countWordComplete, true, _listComplete));
        return;
    }
    StartRoutine(NewTileProcess(tuile, _choosenTuiles, right, 0, false, false));
}

bool GamePlayController::CheckIfRigth(const std::string& word) {
    if (_Debug && NextTuileISWrong) return false;
    return _listWordGamePlay->AddCutWordsToAnswer(word);
}

bool GamePlayController::CheckIfWordComplete() const {
    if (_Debug && DebugIsLastRigth) return true;
    return _listWordGamePlay->CheckWordComplete();
}

bool GamePlayController::CheckListComplete() const { return _countWordComplete == _listWordGamePlay->CountWords(); }

bool GamePlayController::IsLastTuile(const Tuile* tuile) const {
    return !_choosenTuiles.empty() && _choosenTuiles.back() == tuile;
}

bool GamePlayController::IsCompleted(const Tuile* tuile) const { return Contains(_completedTuiles, tuile); }

Tuile* GamePlayController::FindTuileInGrid(const std::string& text) const {
    if (!_TuileManager) return nullptr;
    for (Tuile* tuile : _TuileManager->Tuiles())
        if (!Contains(_choosenTuiles, tuile) && !IsCompleted(tuile) && tuile->Text() == text) return tuile;
    return nullptr;
}

Tuile* GamePlayController::FindNextIndiceTile() {
    if (!_listWordGamePlay) return nullptr;
    const std::optional<std::string> piece = _listWordGamePlay->GetRandomNextCutWord();
    return piece ? FindTuileInGrid(*piece) : nullptr;
}

// [SECTION] Judging a tile

Routine GamePlayController::NewTileProcess(Tuile* tuile, std::vector<Tuile*> animationTarget, bool rigthTile,
                                           int countComplet, bool wordComplete, bool listComplete) {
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
        AcceptTaps();
        const std::string text = _listWordGamePlay->GetWord().value_or(std::string());
        _listWordGamePlay->ValidateWordComplete();
        _AnswerArea->Clean();
        _choosenTuiles.clear();
        co_await WordCompleteAnimationRoutine(std::move(animationTarget), text, countComplet);
        if (listComplete) {
            HandOverWin();
        } else {
            CrossFadeTitle(false);
        }
    } else if (!IsTournament() && _levelIndex == 0 && _choosenTuiles.size() == 1) {
        TutorialManager* tuto = Tutorial();
        if (tuto && !tuto->GameGoalDone() && !_listWordGamePlay->WordsProcess().empty())
            tuto->ActivateGameGoal(_listWordGamePlay->WordsProcess()[0], ThemeColor());
    }
    SoundManagers::Play(SoundsEnum::Correct_Tile);
}

void GamePlayController::CrossFadeTitle(bool showPraise) {
    const float time = _Settings.TimeFade;
    const float praiseFrom = showPraise ? 0.0f : 1.0f;
    StartRoutine(AnimationsManager::AlphaLerpeGraphicsRoutine(time, Handle<engine::Graphic>(_SuperlatifImage),
                                                              praiseFrom, 1 - praiseFrom));
    StartRoutine(AnimationsManager::AlphaLerpeGraphicsRoutine(time, Handle<engine::Graphic>(_Title), 1 - praiseFrom,
                                                              praiseFrom));
}

void GamePlayController::HandOverWin() {
    if (_hasChrono) {
        const int64_t elapsed = engine::Clock::UnixMs() - _startTimeChrono;
        UnActivate([elapsed] {
            if (GameController* controller = GameController::Instance()) controller->OpenWinTournamentView(elapsed);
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
        if (GameController* controller = GameController::Instance()) controller->OpenWinSoloView(reward);
    });
}

Routine GamePlayController::WordCompleteAnimationRoutine(std::vector<Tuile*> targetTuile, std::string word, int count) {
    SoundManagers::Play(SoundsEnum::Correct_Answer);
    if (!_tuileAnswerComplet) _tuileAnswerComplet = TuileManager::GetNewTuile(word);
    Tuile* flying = _tuileAnswerComplet;
    if (!flying) co_return;
    flying->gameObject()->SetActive(false);
    flying->Rect().SetLocalScale({1, 1, 1});

    for (Tuile* t : targetTuile)
        t->StartRoutine(t->VibrateRoutine(_Settings.NumberOfVibration, _Settings.TimbeByVibration, _Settings.TargetAngle));
    // Predicates capture pointers only: g++ 12 may destroy a coroutine's
    // temporaries twice, which a captured copy would not survive.
    const std::vector<Tuile*>* targets = &targetTuile;
    co_await engine::WaitWhile([targets] {
        return std::any_of(targets->begin(), targets->end(), [](const Tuile* t) { return t->IsVibrating(); });
    });

    float m = 0;
    for (const Tuile* t : targetTuile) m = std::max(m, t->Heigth());
    for (Tuile* t : targetTuile)
        t->StartRoutine(t->GoToDestinationInContainerWithScaleAndRotation(_Settings.TImeTravel, {0, m / 2, 0},
                                                                          t->Rect().LocalScale()));
    co_await engine::NextFrame{};
    co_await engine::WaitWhile([targets] {
        return std::any_of(targets->begin(), targets->end(), [](const Tuile* t) { return t->IsMoving(); });
    });

    for (Tuile* t : targetTuile) t->FadeOut(_Settings.TImeTravel);
    if (engine::CanvasGroup* group = flying->OpacityGroup()) group->alpha = 0;
    flying->gameObject()->SetParent(_AnswerArea->Container());
    flying->gameObject()->SetActive(true);
    flying->UpdateInfos(word);
    flying->UpdateColor(_AnswerArea->Setting().CorectAnswerColor);
    flying->gameObject()->SetAsLastSibling();
    flying->Rect().SetLocalPosition({0, 0, 0});
    co_await engine::WaitUntil([flying] { return flying->IsUpdate; });

    co_await AnimationsManager::AlphaLerpeGroupRoutine(_Settings.TImeTravel,
                                                       Handle<engine::CanvasGroup>(flying->OpacityGroup()), 0, 1);
    co_await engine::WaitSeconds(kCompletionPause);

    if (count < 1 || static_cast<size_t>(count) > _dots.size()) co_return;
    engine::Image* dot = _dots[static_cast<size_t>(count - 1)];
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
    if (TutorialManager* tuto = IsTournament() ? nullptr : Tutorial()) {
        const WrongTileStep step =
            WrongTileStepFor(_levelIndex, SoloSettings(), CurrentLife(), TutorialManager::HasAlreadyShowWrongTile(),
                             TutorialManager::HasAlreadyShowNoMoreLife());
        if (step == WrongTileStep::WrongTile) tuto->ActivateWrongTile(tuile);
        if (step == WrongTileStep::NoMoreLife) tuto->ActivateNoMoreLife(_HeartLife);
        if (step != WrongTileStep::None) {
            co_await engine::NextFrame{};
            co_await engine::WaitWhile([] {
                const PopupManager* popups = PopupManager::Instance();
                return popups && popups->ISActif();
            });
        }
    }
    co_await RemoveTuileRoutine(tuile);
    ApplyThemeColor(tuile);
    ConsumeLife(1);
    if (CheckIfLastError()) co_await FallDownAnimationRoutine();
}

Routine GamePlayController::RemoveTuileRoutine(Tuile* tuile) {
    std::erase(_choosenTuiles, tuile);
    _AnswerArea->RemoveTuile(tuile);
    co_await _GridGame->ReturnTuileRoutine(tuile);
}

Routine GamePlayController::RemoveLastTileProcess(Tuile* tuile) {
    AcceptTaps();
    co_await RemoveTuileRoutine(tuile);
    ApplyThemeColor(tuile);
}

void GamePlayController::ApplyThemeColor(Tuile* tuile) const {
    if (const GameController* controller = GameController::Instance()) tuile->UpdateColor(controller->ColorTheme());
}

// [SECTION] Lives

void GamePlayController::ConsumeLife(int count) {
    StoreManager* store = StoreManager::Instance();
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
    return _countLife < 0;
}

// [SECTION] Joker buttons

void GamePlayController::SwitchFaces(int stock, engine::CanvasGroup* countGroup, engine::CanvasGroup* coinGroup) {
    if (!countGroup || !coinGroup) return;
    engine::CanvasGroup* showing = nullptr;
    engine::CanvasGroup* hiding = nullptr;
    if (stock <= 0 && countGroup->alpha == 1) {
        showing = coinGroup;
        hiding = countGroup;
    } else if (stock > 0 && coinGroup->alpha == 1) {
        showing = countGroup;
        hiding = coinGroup;
    } else {
        // At rest on the right face, or a switch already under way.
        return;
    }
    // Run by the animation manager: a new game stopping this screen's
    // routines must not leave a button halfway between its faces.
    if (AnimationsManager* animations = AnimationsManager::Instance()) {
        animations->AlphaLerpeGroup(kFaceFadeTime, Handle<engine::CanvasGroup>(showing), 0, 1);
        animations->AlphaLerpeGroup(kFaceFadeTime, Handle<engine::CanvasGroup>(hiding), 1, 0);
        return;
    }
    showing->alpha = 1;
    hiding->alpha = 0;
}

void GamePlayController::UpdateIndicePiece() {
    const StoreManager* store = StoreManager::Instance();
    const int stock = store ? store->Indice() : 0;
    SetText(_IndicesPieceText, stock);
    SetText(_IndicesPriceText, Price(RemoteKEY::bonus_tile_joker_cost));
    SwitchFaces(stock, _IndicePieceCountGroup, _IndicePieceCoinGroup);
}

void GamePlayController::UpdateTrash() {
    const StoreManager* store = StoreManager::Instance();
    const int stock = store ? store->Trash() : 0;
    // The refresh runs on every coin change, on any screen: it sounds only
    // when a trash count moved during a game.
    const std::pair<int, int> counts{stock, _countFakeTile};
    if (IsShown() && _trashCounts && *_trashCounts != counts) JokerAction.Invoke();
    _trashCounts = counts;
    SetText(_TrashsPieceText, stock);
    SetText(_TrashCountText, _countFakeTile);
    SetText(_TrashsPriceText, Price(RemoteKEY::trash_joker_cost));
    if (_countFakeTile <= 0) {
        SetInteractable(_TrashsButton, false);
        return;
    }
    // One press, one decoy: the button waits for its flight to end.
    SetInteractable(_TrashsButton, !_trashRunning);
    SwitchFaces(stock, _TrashPieceCountGroup, _TrashPieceCoinGroup);
}

void GamePlayController::UpdateIndiceVideo() {
    if (!_IndiceVideoButton) return;
    engine::CanvasGroup* group = _IndiceVideoButton->gameObject()->GetComponent<engine::CanvasGroup>();
    if (_countIndiceVideo > 0) {
        _IndiceVideoButton->interactable = true;
        if (group) group->alpha = 1;
        return;
    }
    _IndiceVideoButton->interactable = false;
    AnimationsManager* animations = AnimationsManager::Instance();
    if (animations && group) {
        animations->FadeOut(kFaceFadeTime, Handle<engine::CanvasGroup>(group), kSpentVideoAlpha);
    } else if (group) {
        group->alpha = kSpentVideoAlpha;
    }
}

int GamePlayController::Price(RemoteKEY key) {
    const GameController* controller = GameController::Instance();
    const RemoteConfigManager* remote = controller ? controller->RemoteConfigManager() : nullptr;
    const double value = remote ? remote->GetRemoteData(key) : 0;
    // A negative price would pay the player; NaN and huge values do not truncate.
    if (!(value > 0)) return 0;
    return value >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

void GamePlayController::OpenShop() const {
    if (GameController* controller = GameController::Instance()) controller->OpenBoutique();
}

// [SECTION] Trash, clue, video clue, magnifier

void GamePlayController::ActivateTrash() {
    JokerAction.Invoke();
    if (_countFakeTile <= 0 || _trashRunning || _listComplete) return;
    // No decoy tile left in the grid: nothing to throw, nothing to pay.
    if (!_TuileManager || !NextFakeTile()) return;
    StoreManager* store = StoreManager::Instance();
    if (!store) return;
    const bool paid =
        store->Trash() <= 0 && (IsTournament() || Prefs::Get(PrefKey::TutorialTrash) < _levelIndex);
    if (paid) {
        const int price = Price(RemoteKEY::trash_joker_cost);
        if (store->Pieces() < price) {
            OpenShop();
            return;
        }
        store->AddOrUsePiecesWithAnimation(-price, WorldPositionOf(_TrashsPieceText));
    }
    StartRoutine(TrashJokerRoutine());
    JokerTrashAction.Invoke();
}

Routine GamePlayController::TrashJokerRoutine() {
    _trashRunning = true;
    SetInteractable(_TrashsButton, false);
    Tuile* tile = NextFakeTile();
    _trashedTuile = tile;
    if (tile && _TrashsButton) {
        // Beside the button, out of the grid; the button row's layout must leave it alone.
        auto* element = tile->gameObject()->GetComponent<engine::LayoutElement>();
        if (element) element->ignoreLayout = true;
        tile->gameObject()->SetParent(_TrashsButton->gameObject()->Parent());
        const engine::Vec3 bin = _TrashsButton->transform().Position();
        co_await AnimationsManager::GoToDestination(Handle<engine::GameObject>(tile->gameObject()),
                                                    _Settings.TImeTravel, bin, false);
        co_await AnimationsManager::AlphaLerpeGroupRoutine(_Settings.TImeTravel,
                                                           Handle<engine::CanvasGroup>(tile->OpacityGroup()), 1, 0);
        if (element) element->ignoreLayout = false;
    }
    _trashedTuile = nullptr;
    _TuileManager->RemoveFakeTile(tile);
    --_countFakeTile;
    // Refused when the stock is empty: the paid and the free throws.
    if (StoreManager* store = StoreManager::Instance()) store->AddOrUseTrash(-1);
    _trashRunning = false;
    UpdateTrash();
}

void GamePlayController::ActivateIndicePiece() {
    if (!_tuileInteractable) return;
    const float now = engine::Time::time();
    if (now - _timeLastUseIndice < kClueSpacing) return;
    _timeLastUseIndice = now;
    StoreManager* store = StoreManager::Instance();
    if (!store) return;
    const bool paidGame = IsTournament() || _levelIndex > kLastFreeClueLevel;
    if (store->Indice() <= 0 && paidGame) {
        const int price = Price(RemoteKEY::bonus_tile_joker_cost);
        if (store->Pieces() < price) {
            OpenShop();
            return;
        }
        if (ActivateIndice()) store->AddOrUsePiecesWithAnimation(-price, WorldPositionOf(_IndicesPieceText));
        return;
    }
    if (ActivateIndice() && paidGame) store->AddOrUseIndice(-1);
}

bool GamePlayController::ActivateIndice() {
    Tuile* tile = FindNextIndiceTile();
    if (!tile) return false;
    tile->ActionOnClick.Invoke();
    JokerBonusTileAction.Invoke();
    SoundManagers::Play(SoundsEnum::Joker);
    return true;
}

Tuile* GamePlayController::NextFakeTile() const {
    return _TuileManager->GetFakeTile(
        [this](const Tuile& tile) { return !Contains(_choosenTuiles, &tile) && !IsCompleted(&tile); });
}

void GamePlayController::ActivateIndiceVideo() {
    if (!_listWordGamePlay || !_listWordGamePlay->GetRandomNextCutWord() || !_tuileInteractable) return;
    AdsManagerAbstract* ads = Ads();
    if (!ads || _countIndiceVideo <= 0) return;
    _gelChrono = true;
    const int64_t timeGel = engine::Clock::UnixMs();
    const bool willPlay = ads->RewardVideoReady();
    const int game = _gameNumber;
    Handle<GamePlayController> self(this);
    ads->ShowRewardVideo([self, game, timeGel] {
        GamePlayController* controller = self.Get();
        // A reward that comes back after its game was left has nothing to play.
        if (controller && controller->_gameNumber == game && controller->IsShown())
            controller->IndiceVideoSuccess(timeGel);
    });
    // No video will play, so no end of video will thaw the display.
    if (!willPlay) _gelChrono = false;
}

void GamePlayController::IndiceVideoSuccess(int64_t timeGel) {
    --_countIndiceVideo;
    UpdateIndiceVideo();
    ActivateIndice();
    _startTimeChrono += engine::Clock::UnixMs() - timeGel;
    _gelChrono = false;
}

void GamePlayController::OnRewardVideoOver() { _gelChrono = false; }

void GamePlayController::ActivateLoupe() { StartRoutine(LoupeJokerRoutine()); }

Routine GamePlayController::LoupeJokerRoutine() {
    SoundManagers::Play(SoundsEnum::ShowTile);
    SetInteractable(_LoupesButton, false);
    const std::vector<Tuile*>& tiles = _TuileManager->Tuiles();
    std::vector<Tuile*> remaining;
    std::vector<Tuile*> moving;
    for (Tuile* tile : tiles) {
        if (IsCompleted(tile)) continue;
        remaining.push_back(tile);
        if (!Contains(_choosenTuiles, tile)) moving.push_back(tile);
    }
    if (!tiles.empty()) {
        const engine::Vec3 scale = tiles.front()->ScaleGrid;
        for (Tuile* tile : moving)
            tile->StartRoutine(tile->GoToDestinationInContainerWithScaleAndRotation(kLoupeMoveTime, {0, 0, 0}, scale));
        _GridGame->BuildGrid(remaining, 1, true);
    }
    const std::vector<Tuile*>* gathered = &moving;
    co_await engine::WaitWhile([gathered] {
        return std::any_of(gathered->begin(), gathered->end(), [](const Tuile* t) { return t->IsMoving(); });
    });
    co_await engine::WaitSeconds(kLoupePause);
    for (Tuile* tile : moving) tile->ApplyGridInfos(kLoupeMoveTime);
    SetInteractable(_LoupesButton, true);
}

// [SECTION] Chrono and tutorial

void GamePlayController::Update() {
    if (!_hasChrono || _gelChrono || !_Chrono || !IsShown()) return;
    _Chrono->SetText(ChronoText(engine::Clock::UnixMs() - _startTimeChrono));
}

std::string GamePlayController::ChronoText(int64_t elapsedMs) const {
    // A clock set back must not show a negative time.
    const int64_t d = std::max<int64_t>(0, elapsedMs);
    return Format(_formatChrono,
                  {std::to_string(d / 60000 % 60), std::to_string(d / 1000 % 60), std::to_string(d % 1000)});
}

void GamePlayController::ActivateTutorial() {
    if (IsTournament()) {
        ActivateTutorialTournament();
        return;
    }
    ShowLevelTutorial();
}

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

LevelTutorialStep GamePlayController::LevelStartStep(int levelIndex, const SoloModeSetting& solo, int firstLevelToAppearTrash) {
    if (levelIndex == 0) return LevelTutorialStep::FirstTile;
    if (levelIndex == solo.IndexLevelLife) return LevelTutorialStep::Lives;
    if (levelIndex == solo.IndexLevelIndicePiece) return LevelTutorialStep::Clue;
    if (levelIndex == solo.IndexLevelIndiceVideo) return LevelTutorialStep::ClueVideo;
    if (firstLevelToAppearTrash != -1 && levelIndex == firstLevelToAppearTrash) return LevelTutorialStep::Trash;
    if (levelIndex == solo.IndexLevelLoupe) return LevelTutorialStep::Magnifier;
    return LevelTutorialStep::None;
}

WrongTileStep GamePlayController::WrongTileStepFor(int levelIndex, const SoloModeSetting& solo, int currentLife,
                                                   bool wrongTileShown, bool noMoreLifeShown) {
    if (levelIndex < solo.IndexLevelLife) return WrongTileStep::None;
    if (!wrongTileShown) return WrongTileStep::WrongTile;
    if (currentLife == 1 && !noMoreLifeShown) return WrongTileStep::NoMoreLife;
    return WrongTileStep::None;
}

engine::Color GamePlayController::ThemeColor() const {
    const GameController* controller = GameController::Instance();
    return controller ? controller->ColorTheme() : engine::Color{1, 1, 1, 1};
}

void GamePlayController::ShowTournamentFirstGameTutorial() {
    if (TutorialManager* tuto = Tutorial()) tuto->ActivateTournamentFirstGame(_Chrono);
}

// The time spent reading the first tournament game's explanation is not counted.
void GamePlayController::ActivateTutorialTournament() {
    if (!Prefs::GetBool(PrefKey::TutorialFirstTimeTournament)) return;
    _hasChrono = false;
    ShowTournamentFirstGameTutorial();
    StartRoutine(ChronoAfterTutorialRoutine());
}

Routine GamePlayController::ChronoAfterTutorialRoutine() {
    co_await engine::NextFrame{};
    co_await engine::WaitWhile([] {
        const PopupManager* popups = PopupManager::Instance();
        return popups && popups->ISActif();
    });
    _startTimeChrono = engine::Clock::UnixMs();
    _hasChrono = true;
}

// [SECTION] Game over

Routine GamePlayController::FallDownAnimationRoutine() {
    _tuileInteractable = false;
    SetBackgroundGraphics(false);
    for (Tuile* tile : _choosenTuiles) tile->gameObject()->SetActive(false);
    co_await engine::NextFrame{};
    PrepareFloor();
    for (Tuile* tile : _TuileManager->Tuiles()) GiveFallingBody(*tile);
    co_await engine::WaitSeconds(kFallTime);
    if (_PopupGameOver) {
        const int priceRetry = Price(RemoteKEY::gameover_tournament_continue_cost);
        _PopupGameOver->Activate(priceRetry);
    }
}

// The tiles land on the bottom edge of the view and bounce off its sides.
void GamePlayController::PrepareFloor() {
    engine::GameObject* view = _View ? _View : gameObject();
    const std::array<engine::Vec2, 4> corners = view->Transform().WorldCorners();
    const engine::Vec2 low{std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y)};
    const engine::Vec2 high{std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y)};
    engine::PhysicsWorld::Install(*scene()).SetScreenBounds({low.x, low.y, high.x - low.x, high.y - low.y});
}

// Once the tiles lie still, the floor would only get in the way of other falling things.
void GamePlayController::RemoveFloor() {
    if (engine::PhysicsWorld* world = engine::PhysicsWorld::Get(*scene())) world->ClearScreenBounds();
}

void GamePlayController::GiveFallingBody(Tuile& tuile) const {
    engine::GameObject* go = tuile.gameObject();
    auto* body = GetOrAdd<engine::Rigidbody2D>(go);
    body->SetBodyType(_Settings.BodyType);
    body->SetGravityScale(_Settings.Gravity);
    body->SetContinuousCollision(true);
    auto* box = GetOrAdd<engine::BoxCollider2D>(go);
    box->size = {tuile.Width() * _Settings.MultSizeCollBy, tuile.Heigth() * _Settings.MultSizeCollBy};
    // The box takes the shadow in, so it is centred a little below the face.
    box->offset = {0, tuile.ShadowOffsetY() / 2};
    box->sharedMaterial = _Settings.PhysicsMaterial;
    box->SetEnabled(true);
}

void GamePlayController::SetBackgroundGraphics(bool shown) {
    for (engine::GameObject* decoration : _BackgroundGraphics) decoration->SetActive(shown);
}

void GamePlayController::ClickOnRetry(bool isResume) {
    if (!isResume) {
        if (GameController* controller = GameController::Instance()) controller->Retry();
        return;
    }
    if (!_PopupGameOver) return;
    if (_PopupGameOver->IsPub) {
        AdsManagerAbstract* ads = Ads();
        if (!ads) return;
        const int game = _gameNumber;
        Handle<GamePlayController> self(this);
        ads->ShowRewardVideo([self, game] {
            GamePlayController* controller = self.Get();
            // Given up or left meanwhile: there is no lost game to carry on.
            if (controller && controller->_gameNumber == game && controller->_PopupGameOver->IsShown())
                controller->RetryInitialisation();
        });
        return;
    }
    // Too few coins: the shop, as for the jokers.
    if (!CheckIfCanRetry()) {
        OpenShop();
        return;
    }
    if (StoreManager* store = StoreManager::Instance())
        store->AddOrUsePiecesWithAnimation(-Price(RemoteKEY::gameover_tournament_continue_cost),
                                           WorldPositionOf(_PopupGameOver->Coin()));
    RetryInitialisation();
}

bool GamePlayController::CheckIfCanRetry() const {
    if (_Debug && _DebugCanContinue) return true;
    const StoreManager* store = StoreManager::Instance();
    return store && store->Pieces() > Price(RemoteKEY::gameover_tournament_continue_cost);
}

void GamePlayController::RetryInitialisation() {
    for (Tuile* tile : _TuileManager->Tuiles()) {
        if (auto* body = tile->gameObject()->GetComponent<engine::Rigidbody2D>())
            body->SetBodyType(engine::RigidbodyType2D::Static);
        if (auto* box = tile->gameObject()->GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
    }
    RemoveFloor();
    _countLife = _countLifeMax;
    UpdateLife();
    SetBackgroundGraphics(true);
    if (_PopupGameOver) _PopupGameOver->UnActivate();
    StartRoutine(LoupeJokerRoutine());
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
