#include "game/scene/ViewOpener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/gameplay/GamePlayController.h"
#include "game/online/TournamentManager.h"
#include "game/presentation/PopupManager.h"
#include "game/scene/GameScene.h"
#include "game/root/GameController.h"

namespace zorvic {
namespace {

// The tournament views show the first tournament of the device language.
void SelectFirstTournament() {
    TournamentManager* tm = TournamentManager::Instance();
    if (tm && !tm->CurrentTournament) tm->CurrentTournament = tm->GetDataForCaroussel(0).first;
}

bool NeedsTournaments(const std::string& view) { return view == "tournament-entry" || view == "account"; }

// Frames the tournament views wait for the list before opening without it.
constexpr int kTournamentWaitFrames = 600;

}  // namespace

const std::map<std::string, std::function<void(GameScene&)>>& ViewOpener::Openings() {
    static const std::map<std::string, std::function<void(GameScene&)>> openings = {
        {"home", [](GameScene& g) { g.gameController->OpenHome(); }},
        {"solo", [](GameScene& g) { g.gameController->OpenSoloHome(false); }},
        {"shop", [](GameScene& g) { g.gameController->OpenBoutique(); }},
        {"settings", [](GameScene& g) { g.gameController->OpenSetting(); }},
        {"tournaments", [](GameScene& g) { g.gameController->OpenTournamentHome(); }},
        {"tournament-entry", [](GameScene& g) {
             SelectFirstTournament();
             g.gameController->OpenTournamentHome();
             g.gameController->OpenTournamentPreView();
         }},
        {"account", [](GameScene& g) {
             SelectFirstTournament();
             g.gameController->OpenTournamentHome();
             g.gameController->OpenTournamentPreView();
             g.gameController->OpenAccountView();
         }},
        {"board-game", [](GameScene& g) {
             g.gameController->OpenHome();
             g.gameController->OpenBoadGame();
         }},
        // The gift popup in either mode, whatever the timers say.
        {"daily-gift", [](GameScene& g) {
             g.gameController->OpenHome();
             if (g.popups) g.popups->OpenDailyReward(true);
         }},
        {"short-gift", [](GameScene& g) {
             g.gameController->OpenHome();
             if (g.popups) g.popups->OpenDailyReward(false);
         }},
    };
    return openings;
}

void ViewOpener::Update() {
    // The start-up routine opens its first screen in the first frame.
    if (++_frames < 2) return;
    TournamentManager* tm = TournamentManager::Instance();
    const bool listPending = tm && (!tm->IsInitialize || tm->IsUpdating);
    if (NeedsTournaments(_view) && listPending && _frames < kTournamentWaitFrames) return;
    SetEnabled(false);
    const auto it = Openings().find(_view);
    if (!_game || !_game->gameController || it == Openings().end()) {
        engine::Log::Warning("--open: no screen named " + _view);
        return;
    }
    // A new player's start lands in level play, which covers every screen.
    if (_game->gamePlay && _game->gamePlay->IsShown()) _game->gamePlay->UnActivate();
    it->second(*_game);
}

}  // namespace zorvic
