#include "game/gameplay/GamePlayController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "game/content/LevelBO.h"
#include "game/content/LevelManager.h"
#include "game/content/ListeLevelBO.h"
#include "game/gameplay/AnswerArea.h"
#include "game/gameplay/GridGame.h"
#include "game/gameplay/Tuile.h"
#include "game/gameplay/TuileManager.h"
#include "game/online/TournamentBO.h"
#include "game/presentation/AnimationsManager.h"
#include "game/presentation/LerpColor.h"
#include "game/presentation/ListExtension.h"
#include "game/presentation/SoundManagers.h"
#include "game/shell/GameController.h"
#include "game/shell/PreferenceKeys.h"
#include "game/store/StoreManager.h"

namespace zorvic {

using engine::Handle;
using engine::Routine;

namespace {

// The fade of the whole view when a game starts and when it is left.
constexpr float kViewFadeTime = 0.4f;
// The pauses of the completion animation.
constexpr double kCompletionPause = 0.1;
// Lets the last swing of a lost game sink in before the game moves on.
constexpr double kGameOverPause = 1.0;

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

void Play(SoundsEnum sound) {
    if (SoundManagers* sounds = SoundManagers::Instance()) sounds->Launch(sound);
}

void SetShown(engine::Component* widget, bool shown) {
    if (widget) widget->gameObject()->SetActive(shown);
}

bool Contains(const std::vector<Tuile*>& list, const Tuile* tuile) {
    return std::find(list.begin(), list.end(), tuile) != list.end();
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
    if (StoreManager* store = StoreManager::Instance()) store->UpdateLifeAction += [this] { UpdateLife(); };
    if (_ReturnHome)
        _ReturnHome->onClick += [] {
            if (GameController* controller = GameController::Instance()) controller->ReturnHomeMode();
        };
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
    if (_countFakeTile > 0 && Prefs::Get(PrefKey::TutorialTrash) == -1) Prefs::Set(PrefKey::TutorialTrash, _levelIndex);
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
    Show();
    _choosenTuiles.clear();
    _completedTuiles.clear();
    if (_AnswerArea) _AnswerArea->Clean();
    // The new game's tiles come back from the pool, the completed-answer tile with them.
    _tuileAnswerComplet = nullptr;
    for (engine::GameObject* decoration : _BackgroundGraphics) decoration->SetActive(true);
    ShowJokerCounts();

    _countWordComplete = 0;
    if (_SuperlatifImage) _SuperlatifImage->color.a = 0;
    if (_Title) _Title->color.a = 1;
    _countLife = _countLifeMax;
    UpdateLife();
    InitiateDot(_listWordGamePlay->CountWords());
    SetShown(_TrashsButton, _countFakeTile > 0);
    StartRoutine(InitialisationRoutine());
}

void GamePlayController::ShowJokerCounts() {
    const StoreManager* store = StoreManager::Instance();
    if (_IndicesPieceText && store) _IndicesPieceText->SetText(std::to_string(store->Indice()));
    if (_TrashsPieceText && store) _TrashsPieceText->SetText(std::to_string(store->Trash()));
    if (_TrashCountText) _TrashCountText->SetText(std::to_string(_countFakeTile));
}

Routine GamePlayController::InitialisationRoutine() {
    _tuileInteractable = false;
    co_await AnimationsManager::AlphaLerpeGroupRoutine(kViewFadeTime, Handle<engine::CanvasGroup>(_ViewGroup), 0, 1);
    _TuileManager->SetTuile(_listWordGamePlay->GetCutWords(), _countFakeTile);
    co_await _GridGame->BuildGridAwaiter(0, std::nullopt);
    const std::vector<Tuile*> tuiles = _TuileManager->Tuiles();
    for (Tuile* tuile : tuiles) tuile->ApplyGridInfos(0);
    _GridGame->LaunchScaleAnimation(tuiles);
    for (Tuile* tuile : tuiles) tuile->ActionOnClick += [this, tuile] { ClickOnTuile(tuile); };
    _tuileInteractable = true;
    ActivateTutorial();
}

void GamePlayController::ActivateTutorial() {}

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
    // A found answer's tiles stay on screen, faded: they are not in play any more.
    if (!_tuileInteractable || !tuile || IsCompleted(tuile)) return;
    if (Contains(_choosenTuiles, tuile)) {
        if (!IsLastTuile(tuile)) {
            engine::Log::Info("Click on tuile not here");
            return;
        }
        _listWordGamePlay->RemoveLastWordToAnswer();
        Play(SoundsEnum::TileReturn);
        StartRoutine(RemoveLastTileProcess(tuile));
        return;
    }
    _choosenTuiles.push_back(tuile);
    const bool right = CheckIfRigth(tuile->Text());
    if (right && CheckIfWordComplete()) {
        ++_countWordComplete;
        _completedTuiles.insert(_completedTuiles.end(), _choosenTuiles.begin(), _choosenTuiles.end());
        StartRoutine(NewTileProcess(tuile, _choosenTuiles, true, _countWordComplete, true, CheckListComplete()));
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
    Play(SoundsEnum::Tile);
    co_await _AnswerArea->AddTuileRoutine(tuile);
    if (rigthTile) {
        co_await ProcessGoodTile(tuile, std::move(animationTarget), countComplet, wordComplete, listComplete);
    } else {
        co_await ProcessBadTile(tuile);
    }
    _tuileInteractable = true;
}

Routine GamePlayController::ProcessGoodTile(Tuile* tuile, std::vector<Tuile*> animationTarget, int countComplet,
                                            bool wordComplete, bool listComplete) {
    tuile->UpdateColor(_AnswerArea->Setting().CorectAnswerColor);
    if (wordComplete) {
        if (_SuperlatifImage) _UsefulImageList.RandomSuperlatif().ApplyTo(*_SuperlatifImage);
        CrossFadeTitle(true);
        _tuileInteractable = true;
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
    }
    Play(SoundsEnum::Correct_Tile);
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
    if (LevelManager* levels = LevelManager::Instance()) levels->ValidateLevel();
    const int reward = _reward;
    UnActivate([reward] {
        if (GameController* controller = GameController::Instance()) controller->OpenWinSoloView(reward);
    });
}

Routine GamePlayController::WordCompleteAnimationRoutine(std::vector<Tuile*> targetTuile, std::string word, int count) {
    Play(SoundsEnum::Correct_Answer);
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
    Play(SoundsEnum::Fake_Tile);
    tuile->UpdateColor(_AnswerArea->Setting().BadAnswerColor);
    co_await tuile->VibrateRoutine(_Settings.NumberOfVibration, _Settings.TimbeByVibration, _Settings.TargetAngle);
    co_await RemoveTuileRoutine(tuile);
    ApplyThemeColor(tuile);
    ConsumeLife(1);
    if (CheckIfLastError()) co_await GameOverRoutine();
}

Routine GamePlayController::RemoveTuileRoutine(Tuile* tuile) {
    std::erase(_choosenTuiles, tuile);
    _AnswerArea->RemoveTuile(tuile);
    co_await _GridGame->ReturnTuileRoutine(tuile);
}

Routine GamePlayController::RemoveLastTileProcess(Tuile* tuile) {
    _tuileInteractable = true;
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

// Until the game-over popup offers a continue, running out of lives gives
// up: the solo level starts over, a tournament returns to its entry view.
Routine GamePlayController::GameOverRoutine() {
    _tuileInteractable = false;
    co_await engine::WaitSeconds(kGameOverPause);
    if (GameController* controller = GameController::Instance()) controller->Retry();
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
