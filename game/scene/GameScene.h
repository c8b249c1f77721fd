#pragma once
#include "engine/core/GameObject.h"
#include "game/gameplay/SoloModeSetting.h"
#include "game/online/AvatarsSO.h"

namespace zorvic {

class GameController;
class LevelManager;
class StoreManager;
class RemoteConfigManager;
class SettingsManagers;
class HomeManager;
class HomeSoloManager;
class WinSoloView;
class GamePlayController;
class HomeTournamentManager;
class TournamentPreviewManager;
class CreateAccountView;
class WinTournamentView;
class PopupManager;
class AutoPlayer;

// What the scene builder made: every service and view root, so boot code,
// the state report and tests can reach them without searching.
struct GameScene {
    engine::GameObject* services = nullptr;
    engine::GameObject* safeArea = nullptr;
    engine::GameObject* views = nullptr;
    engine::GameObject* overlay = nullptr;

    GameController* gameController = nullptr;
    LevelManager* levelManager = nullptr;
    StoreManager* storeManager = nullptr;
    RemoteConfigManager* remoteConfig = nullptr;
    SettingsManagers* settings = nullptr;
    HomeManager* home = nullptr;
    HomeSoloManager* soloHome = nullptr;
    WinSoloView* winSolo = nullptr;
    GamePlayController* gamePlay = nullptr;
    HomeTournamentManager* tournamentHome = nullptr;
    TournamentPreviewManager* tournamentPreview = nullptr;
    CreateAccountView* account = nullptr;
    WinTournamentView* winTournament = nullptr;
    PopupManager* popups = nullptr;
    AutoPlayer* autoPlayer = nullptr;

    engine::GameObject* homeView = nullptr;
    engine::GameObject* shopView = nullptr;
    engine::GameObject* boardGameView = nullptr;
    engine::GameObject* settingsView = nullptr;

    // Settings assets that live as long as the scene.
    SoloModeSetting soloModeSetting;
    // The avatar pictures, by name, that rankings and the account view show.
    AvatarsSO avatars;
};

}  // namespace zorvic
