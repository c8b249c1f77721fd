/*
 * Takes an automatic player through one tournament round after a solo win, tapping through a
 * callback. OnSoloWin decides whether a round is due; Step then finds the screen in front, lets it
 * stand a while and hands it to that screen's handler. The due flag sets the direction: while it
 * holds, the home and entry screens are tapped forward into a game, and once it is cleared they
 * are tapped back out. The frame count is shared by screens and alerts.
 */
#include "game/gameplay/AutoTournament.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/content/LevelManager.h"
#include "game/online/CreateAccountView.h"
#include "game/online/HomeTournamentManager.h"
#include "game/online/TournamentManager.h"
#include "game/online/TournamentPreviewManager.h"
#include "game/online/WinTournamentView.h"
#include "game/presentation/AlertManager.h"
#include "game/presentation/PopupManager.h"

namespace zorvic {
namespace {

bool IsUsable(const engine::GameObject* go) {
    const auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
    return button && go->activeInHierarchy() && button->IsInteractable();
}

// The tournament the tournament home has selected, or the one it will
// select first when it opens.
std::optional<TournamentBO> Selected() {
    // Empty until the manager exists and is initialised, which callers take as no round to play.
    TournamentManager* tm = TournamentManager::Instance();
    if (!tm || !tm->IsInitialize) return std::nullopt;
    if (tm->CurrentTournament) return tm->CurrentTournament;
    return tm->GetDataForCaroussel(0).first;
}

}  // namespace

bool AutoTournament::HasFreeEntry(const TournamentBO& tournament) {
    // Cut to whole seconds to compare with the dates. The start is included and the end is not:
    // for 100 to 200, second 100 passes and second 200 does not.
    const int64_t now = engine::Clock::UnixMs() / 1000;
    return tournament.closed == 0 && tournament.start_date <= now && now < tournament.end_date &&
           tournament.HasAttempt();
}

std::string AutoTournament::GeneratedName() {
    return "Bot " + std::to_string(engine::Random::Range(1000, 100000));
}

void AutoTournament::OnSoloWin() {
    LevelManager* levels = LevelManager::Instance();
    // The index may be one below the unlock level: for an unlock at 10, index 9 is enough.
    const bool unlocked = levels && levels->CurrentLevelIndex() >= TournamentManager::LevelTournamentUnlock() - 1;
    const std::optional<TournamentBO> selected = unlocked ? Selected() : std::nullopt;
    _due = selected && HasFreeEntry(*selected);
    // Left set, this would make OnHome turn back at once and OnResult skip counting the new game.
    _resultSeen = false;
    if (unlocked)
        engine::Log::Info(std::string("Autoplay: ") +
                          (_due ? "a tournament game is due" : "no free tournament entry to play"));
}

// A new screen is looked at a moment, as a player would.
bool AutoTournament::Look() {
    // Counts calls, not time, and stays true once the limit is reached, until a screen change or a
    // handler resets the count.
    return ++_frames >= FramesOnScreen;
}

bool AutoTournament::Step(engine::Scene& scene) {
    auto* home = scene.FindObjectOfType<HomeTournamentManager>(true);
    auto* entry = scene.FindObjectOfType<TournamentPreviewManager>(true);
    auto* account = scene.FindObjectOfType<CreateAccountView>(true);
    auto* result = scene.FindObjectOfType<WinTournamentView>(true);
    // Tested from the result down to the home, so when several views report being shown, the one
    // furthest along the round is handled.
    const Screen screen = result && result->IsShown()     ? Screen::Result
                          : account && account->IsShown() ? Screen::Account
                          : entry && entry->IsShown()     ? Screen::Entry
                          : home && home->IsShown()       ? Screen::Home
                                                          : Screen::None;
    if (screen != _screen) {
        _screen = screen;
        _frames = 0;
    }
    // False lets the caller go on with its own navigation; true keeps the turn even when nothing
    // was tapped.
    if (screen == Screen::None) return false;
    // Must come before the Look below: the alert does its own Look on the same counter, which
    // would otherwise advance twice per call.
    if (HandleAlert()) return true;
    if (!Look()) return true;
    switch (screen) {
        case Screen::Result: OnResult(*result); break;
        case Screen::Account: OnAccount(*account); break;
        case Screen::Entry: OnEntry(*entry); break;
        case Screen::Home: OnHome(*home); break;
        case Screen::None: break;
    }
    return true;
}

// An alert over a tournament screen (no tournaments, the list or the post
// could not be had, a refused name): the way out, and no round this time
// unless it is the account's, which is tried again with another name.
bool AutoTournament::HandleAlert() {
    PopupManager* popups = PopupManager::Instance();
    AlertManager* alert = popups ? popups->Alert() : nullptr;
    if (!alert || !alert->gameObject()->activeInHierarchy()) return false;
    if (!Look()) return true;
    // Gives a lasting alert a full pause between taps, and the screen under it a fresh one once
    // the alert is gone.
    _frames = 0;
    engine::Button* out = alert->_cancelButton && alert->_cancelButton->gameObject()->activeInHierarchy()
                              ? alert->_cancelButton
                              : alert->_confirmeButton;
    if (_screen != Screen::Account) _due = false;
    if (out) _tap(out->gameObject());
    return true;
}

bool AutoTournament::OnHome(HomeTournamentManager& home) {
    const std::optional<TournamentBO> selected = Selected();
    // The entry is checked again because the dates or the attempts may have changed since the win.
    if (_due && !_resultSeen && home.IsInitialized() && IsUsable(home._Button) && selected && HasFreeEntry(*selected)) {
        _tap(home._Button);
        return true;
    }
    // Still loading: wait for the cards or the alert.
    if (_due && !_resultSeen && !home.IsInitialized()) return true;
    // Reached after a played round, and also when the cards are loaded but the entry or its button
    // cannot be used: the round is given up.
    _due = false;
    if (IsUsable(home._ReturnButton)) _tap(home._ReturnButton);
    return true;
}

void AutoTournament::OnEntry(TournamentPreviewManager& entry) {
    const std::optional<TournamentBO>& shown = entry.Tournament();
    if (_due && shown && HasFreeEntry(*shown) && entry._playButton) {
        _tap(entry._playButton->gameObject());
        return;
    }
    // Cleared before going back, so the tournament home leaves too instead of opening this entry
    // again.
    _due = false;
    _tap(entry._returnButton);
}

void AutoTournament::OnAccount(CreateAccountView& account) {
    if (account.IsSending()) return;
    // Spaces out the steps of the form: one pass picks a picture, a later one fills in the name
    // and validates. The count is left running while a request is being sent.
    _frames = 0;
    if (!account.CurrentSprite()) {
        engine::Toggle* first =
            account._toggleContainer ? account._toggleContainer->GetComponentInChildren<engine::Toggle>() : nullptr;
        if (first) _tap(first->gameObject());
        return;
    }
    // Each try a new name: the last one may have been taken.
    if (account._inputField) account._inputField->SetText(GeneratedName());
    if (account._validateButton) _tap(account._validateButton->gameObject());
}

void AutoTournament::OnResult(WinTournamentView& result) {
    // Step comes here again while the same result stays on screen; the flag makes the game count
    // once.
    if (!_resultSeen) {
        _resultSeen = true;
        ++_games;
    }
    _due = false;
    // While the button or its group is not ready nothing is tapped, and the next call tries again
    // without a new pause.
    if (IsUsable(result._returnButton) && result._returnGroup && result._returnGroup->interactable)
        _tap(result._returnButton);
}

}  // namespace zorvic
