/*
 * Runs the game's start-up and switches between its full-screen views. OnCreated looks up the
 * scene's managers, then Start runs a routine that puts a beginner straight into a level or opens
 * the home view. GameMode is the main shared state: the solo and tournament homes set it, while
 * LaunchGame, Retry, ReturnHomeMode and ColorTheme branch on it. Store reviews take two phases, a
 * ticket fetched ahead of time and a flow that spends it, tied together by _playReviewInfo and
 * _reviewRequest. Scene pointers may be null, so they are tested before use.
 */
#include "game/root/GameController.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Shell.h"
#include "game/content/LevelManager.h"
#include "game/gameplay/GamePlayController.h"
#include "game/home/HomeManager.h"
#include "game/home/HomeSoloManager.h"
#include "game/home/WinSoloView.h"
#include "game/online/CreateAccountView.h"
#include "game/online/HomeTournamentManager.h"
#include "game/online/TournamentManager.h"
#include "game/online/TournamentPreviewManager.h"
#include "game/online/WinTournamentView.h"
#include "game/presentation/Toast.h"
#include "game/services/AdsManagerAbstract.h"
#include "game/services/AttributionManager.h"
#include "game/services/BannerArea.h"
#include "game/services/MobileNotificationManager.h"
#include "game/root/BackNavigation.h"
#include "game/common/GameSettings.h"
#include "game/common/PreferenceKeys.h"
#include "game/common/RemoteConfigManager.h"
#include "game/root/SettingsManagers.h"
#include "game/store/StoreManager.h"
#include "sdk/Services.h"

namespace zorvic {

void GameController::OnCreated() {
    GameRoot::OnCreated();
    engine::Scene* s = scene();
    _levelManager = s->FindObjectOfType<LevelManager>(true);
    _gamePlayController = s->FindObjectOfType<class GamePlayController>(true);
    _homeTournamentManager = s->FindObjectOfType<HomeTournamentManager>(true);
    _tournamentPreviewManager = s->FindObjectOfType<class TournamentPreviewManager>(true);
    _createAccountView = s->FindObjectOfType<CreateAccountView>(true);
    _winTournamentView = s->FindObjectOfType<WinTournamentView>(true);
    _homeManager = s->FindObjectOfType<HomeManager>(true);
    _adsManager = s->FindObjectOfType<AdsManagerAbstract>(true);
    _remoteConfigManager = s->FindObjectOfType<class RemoteConfigManager>(true);
    _settingsManagers = s->FindObjectOfType<class SettingsManagers>(true);
    _storeManager = s->FindObjectOfType<class StoreManager>(true);
    _bannerArea = s->FindObjectOfType<BannerArea>(true);
    _attributionManager = s->FindObjectOfType<AttributionManager>(true);
    // A link nothing on the machine opens (no browser, no mail program) says so.
    engine::Shell::SetFailureHandler([](const std::string&) { Toast::ShowKey("notices.link-failed"); });
    if (_storeManager) {
        // Buying ad removal has two effects: the ads manager is told, and the space kept for the
        // banner shrinks to 0.
        _storeManager->AdsRemoveAction += [this] {
            if (_adsManager) _adsManager->SetAdsremoved(true);
        };
        _storeManager->AdsRemoveAction += [this] {
            if (_bannerArea) _bannerArea->UpdatePlaceHolder(0);
        };
    }
}

bool GameController::FirstTimeOpen() const { return Prefs::GetBool(PrefKey::FirstTimeOpen); }
void GameController::SetFirstTimeOpen(bool value) { Prefs::SetBool(PrefKey::FirstTimeOpen, value); }
bool GameController::ReviewDone() const { return Prefs::GetBool(PrefKey::ReviewDone); }
void GameController::SetReviewDone() { Prefs::SetBool(PrefKey::ReviewDone, true); }
// Without a level manager this gives 0, which start-up treats as a beginner's index.
int GameController::CurrentLevelIndex() const { return _levelManager ? _levelManager->CurrentLevelIndex() : 0; }

void GameController::Start() { StartRoutine(StartupRoutine()); }

engine::Routine GameController::StartupRoutine() {
    if (_attributionManager) _attributionManager->Initialize();
    MobileNotificationManager::Initialize();
    int index = CurrentLevelIndex();
    engine::Log::Info("Current level index ==> " + std::to_string(index));
    // Indexes 0, 1 and 2 go straight into a solo game; from 3 on the player gets the home view.
    if (index < 3) {
        // The mode has to be set first, because LaunchGame branches on it.
        GameMode = GameModeEnum::Solo;
        LaunchGame();
    } else {
        OpenHome();
    }
    if (FirstTimeOpen() && _remoteConfigManager) {
        // The flag is cleared and the handler added before Init is called below, so an end signal
        // raised as early as inside Init still ends the coin routine's wait.
        _remoteReady = false;
        _remoteConfigManager->RemoteInitialisationEnd += [this] { _remoteReady = true; };
        StartRoutine(FirstLaunchCoinRoutine());
    }
    if (_remoteConfigManager) _remoteConfigManager->Init();
    if (_adsManager) {
        // Either condition ends the wait: a known banner height, or ads removed. This comes last
        // in the routine so that the first view never depends on the banner.
        co_await engine::WaitUntil([this] { return _adsManager->BannerHeigthReady() || _adsManager->Adsremoved(); });
        if (_bannerArea) _bannerArea->UpdatePlaceHolder(_adsManager->HeigthBanner());
    }
}

engine::Routine GameController::FirstLaunchCoinRoutine() {
    // The deadline is a fixed point in time. With the default wait of 5, a routine begun at 12.0
    // pays at 17.0 at the latest, or sooner if _remoteReady turns true.
    double deadline = engine::Time::Now() + FirstLaunchRemoteWait;
    co_await engine::WaitUntil([this, deadline] { return _remoteReady || engine::Time::Now() >= deadline; });
    // The coins and the consumed flag land together: a launch that ends
    // before neither pays nor loses them, one that ends after never pays twice.
    engine::PreferenceStore::Transaction together;
    if (_storeManager) _storeManager->AddPiece(InitialCoinCount());
    // Clearing the flag keeps StartupRoutine from starting this routine on later launches.
    SetFirstTimeOpen(false);
}

int GameController::InitialCoinCount() const {
    if (!_remoteConfigManager) return 0;
    // The range is checked on the double, before the cast, because converting a value that int
    // cannot hold is undefined. So 250.7 passes and becomes 250, while -1 fails, and 1000000.5
    // fails too although its whole part would fit.
    const auto usable = [](double value) { return value >= 0 && value <= MaxInitialCoins; };  // false for NaN
    const double remote = _remoteConfigManager->GetRemoteData(RemoteKEY::initial_coin_count);
    if (usable(remote)) return static_cast<int>(remote);
    const std::optional<double> local = _remoteConfigManager->LocalDefault(RemoteKEY::initial_coin_count);
    engine::Log::Warning("initial_coin_count " + std::to_string(remote) + " is not a coin count; the local default is used");
    // The local default must pass the same check; if it is absent or out of range the player
    // starts with 0 coins.
    return local && usable(*local) ? static_cast<int>(*local) : 0;
}

// Tournament mode hides its own views and returns early. Solo mode replays the level already
// chosen in the level manager, or else works one out from the current level index and stores it
// there.
void GameController::LaunchGame() {
    if (GameMode == GameModeEnum::Tournament) {
        if (_tournamentPreviewManager) _tournamentPreviewManager->Unactivate();
        if (_createAccountView) _createAccountView->UnActivate();
        if (_winTournamentView) _winTournamentView->UnActive();
        TournamentManager* tm = TournamentManager::Instance();
        // CurrentTournament is optional and is dereferenced below, so it must hold a value here.
        if (_gamePlayController && tm && tm->CurrentTournament)
            _gamePlayController->Initialisation(*tm->CurrentTournament);
        return;
    }
    // Fetches a ticket now, so that one can be at hand by the time a review flow is launched.
    RequestReview();
    if (_HomeSoloManager) _HomeSoloManager->UnActivate();
    if (_WinSoloView) _WinSoloView->UnActivate();
    if (!_levelManager || !_gamePlayController) return;
    // Both are needed, since Initialisation takes the level together with the list it belongs to.
    // With only one of them set, the pair is looked up again from the index.
    if (_levelManager->CurrentList && _levelManager->CurrentLevel) {
        _gamePlayController->Initialisation(*_levelManager->CurrentLevel, *_levelManager->CurrentList);
        return;
    }
    int index = _levelManager->CurrentLevelIndex();
    const LevelsBO& levels = _levelManager->GetLevels();
    auto [level, list] = levels.GetListAndLevelFromIndexLevel(index);
    // Leaving before the assignments keeps the level manager's current level, list and group as
    // they were when the index matches nothing.
    if (!level || !list) return;
    // The choice is stored because Retry restarts from CurrentLevel and CurrentList, and
    // ColorTheme reads CurrentGroupe.
    _levelManager->CurrentLevel = *level;
    _levelManager->CurrentList = *list;
    const GroupeLevelsBO* group = levels.GetGroupFromLevelIndex(index);
    // A level without a group clears the stored one; otherwise ColorTheme would go on using the
    // colour of the previous group.
    _levelManager->CurrentGroupe = group ? std::optional<GroupeLevelsBO>(*group) : std::nullopt;
    _gamePlayController->Initialisation(*level, *list);
}

// A tournament retry goes back to the preview instead of restarting at once. A solo retry restarts
// the stored level directly and needs both the level and its list.
void GameController::Retry() {
    if (_winTournamentView) _winTournamentView->UnActive();
    if (_WinSoloView) _WinSoloView->UnActivate();
    if (GameMode == GameModeEnum::Tournament) {
        OpenTournamentPreView();
        return;
    }
    if (_gamePlayController && _levelManager && _levelManager->CurrentLevel && _levelManager->CurrentList)
        _gamePlayController->Initialisation(*_levelManager->CurrentLevel, *_levelManager->CurrentList);
}

void GameController::OpenSetting() {
    if (_settingsManagers) _settingsManagers->Activate();
}

void GameController::OpenWinSoloView(int reward) {
    if (_gamePlayController) _gamePlayController->UnActivate();
    if (_WinSoloView) _WinSoloView->Activate(reward);
}

void GameController::OpenWinTournamentView(int64_t score) {
    if (_gamePlayController) _gamePlayController->UnActivate();
    if (_winTournamentView) _winTournamentView->Activate(score);
}

// Hides the other views first, then opens the preview. GameMode is left as it is, unlike in the
// two mode homes. Without a tournament manager the preview is activated with an empty value.
void GameController::OpenTournamentPreView() {
    if (_winTournamentView) _winTournamentView->UnActive();
    if (_createAccountView) _createAccountView->UnActivate();
    if (_gamePlayController) _gamePlayController->UnActivate();
    if (_HomeSoloManager) _HomeSoloManager->UnActivate();
    if (_homeTournamentManager) _homeTournamentManager->UnActivate();
    if (_Home) _Home->SetActive(false);
    if (_WinSoloView) _WinSoloView->UnActivate();
    TournamentManager* tm = TournamentManager::Instance();
    if (_tournamentPreviewManager) _tournamentPreviewManager->Activate(tm ? tm->CurrentTournament : std::nullopt);
}

void GameController::OpenBoutique() {
    if (_ShopInterface) _ShopInterface->SetActive(true);
}

// The animation flag is ignored. The mode is set first, so that anything asking for ColorTheme
// while the home activates already sees solo.
void GameController::OpenSoloHome(bool) {
    GameMode = GameModeEnum::Solo;
    RequestReviewLevel();
    if (_gamePlayController) _gamePlayController->UnActivate();
    if (_HomeSoloManager) _HomeSoloManager->Activate();
    if (_Home) _Home->SetActive(false);
    if (_WinSoloView) _WinSoloView->UnActivate();
    if (_homeTournamentManager) _homeTournamentManager->UnActivate();
    if (_tournamentPreviewManager) _tournamentPreviewManager->Unactivate();
}

// Shows the general home without touching GameMode; the mode changes only when the solo or
// tournament home opens.
void GameController::OpenHome() {
    if (_homeTournamentManager) _homeTournamentManager->UnActivate();
    if (_HomeSoloManager) _HomeSoloManager->UnActivate();
    if (_Home) _Home->SetActive(true);
}

void GameController::OpenBoadGame() {
    // Listeners are invoked before the board is shown.
    BoardGameViewOpenAction.Invoke();
    if (_GameBoardView) _GameBoardView->SetActive(true);
}

void GameController::ReturnHomeMode() {
    if (GameMode == GameModeEnum::Tournament) OpenTournamentHome();
    else OpenSoloHome(false);
}

void GameController::OpenTournamentHome() {
    GameMode = GameModeEnum::Tournament;
    if (_gamePlayController) _gamePlayController->UnActivate();
    if (_HomeSoloManager) _HomeSoloManager->UnActivate();
    if (_homeTournamentManager) _homeTournamentManager->Activate();
    if (_tournamentPreviewManager) _tournamentPreviewManager->Unactivate();
    if (_Home) _Home->SetActive(false);
    if (_winTournamentView) _winTournamentView->UnActive();
}

void GameController::OpenAccountView() {
    if (_tournamentPreviewManager) _tournamentPreviewManager->Unactivate();
    if (_createAccountView) _createAccountView->Activate();
}

void GameController::RequestReviewLevel() {
    // The ticket is asked for one level earlier than the flow needs it: index 7 passes here, while
    // LaunchReviewFlowLevel starts at 8. That gives the store time to answer.
    if (!ReviewDone() && CurrentLevelIndex() > 6) RequestReview();
}

// A ticket already in hand also blocks a new request; it is kept until ReviewFlowRoutine uses it
// up.
void GameController::RequestReview() {
    // One request at a time: a store that has not answered yet is not asked again.
    if (!_playReviewInfo && _reviewRequest.IsDone()) _reviewRequest = StartRoutine(ReviewTicketRoutine());
}

void GameController::LaunchReviewFlowLevel() {
    if (!ReviewDone() && CurrentLevelIndex() > 7) {
        engine::Log::Info("Launch Review flow");
        LaunchReviewFlow();
    }
}

void GameController::LaunchReviewFlow() {
    // The flow shares its handle with the ticket request, so the two never overlap and a second
    // call while the flow is open does nothing. Without a ticket the call has no effect.
    if (_playReviewInfo && _reviewRequest.IsDone()) _reviewRequest = StartRoutine(ReviewFlowRoutine());
}

engine::Routine GameController::ReviewTicketRoutine() {
    auto result = co_await sdk::Services::Review().RequestReviewFlow();
    // A failed request leaves the ticket empty, so a later RequestReview can try again.
    if (result.ok) _playReviewInfo = result.ticket;
}

engine::Routine GameController::ReviewFlowRoutine() {
    // The optional must be filled here, which LaunchReviewFlow checks before it starts this
    // routine. The local copy serves the call across the wait.
    sdk::ReviewTicket ticket = *_playReviewInfo;
    auto result = co_await sdk::Services::Review().LaunchReviewFlow(ticket);
    // The ticket is dropped whether or not the flow succeeded, so another attempt has to fetch a
    // new one. Only success sets the done flag, and that flag stops just the level-based calls,
    // not RequestReview or LaunchReviewFlow called directly.
    _playReviewInfo.reset();
    if (result.ok) SetReviewDone();
}

// Solo takes the colour from the current level group's theme, a tournament from the tournament
// itself. When either is missing the result is the clear colour, so callers get a value in every
// case.
engine::Color GameController::ColorTheme() const {
    if (GameMode == GameModeEnum::Solo) {
        if (_levelManager && _levelManager->CurrentGroupe && _levelManager->CurrentGroupe->theme)
            return _levelManager->CurrentGroupe->theme->Color();
    } else {
        TournamentManager* tm = TournamentManager::Instance();
        if (tm && tm->CurrentTournament) return tm->CurrentTournament->Color();
    }
    return engine::Color::Clear();
}

void GameController::Back() { BackNavigation::Back(*this); }

void GameController::SendMail() {
    // Spaces and the like in a mail link must be encoded, or mail programs cut the body.
    using engine::Shell;
    // Each part is encoded on its own so that the separators between them stay intact. The body,
    // for example, goes out as Write%20your%20message.
    Shell::OpenUrl("mailto:" + Shell::PercentEncode(GameSettings::SupportEmail(), "@") +
                   "?subject=" + Shell::PercentEncode("Zorvic") + "&body=" + Shell::PercentEncode("Write your message"));
}

}  // namespace zorvic
