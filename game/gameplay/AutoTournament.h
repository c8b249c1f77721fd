#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {
class Scene;
}

namespace zorvic {

class CreateAccountView;
class HomeTournamentManager;
class TournamentPreviewManager;
class WinTournamentView;
struct TournamentBO;

// The tournament round of --autoplay. After a solo win, while the selected
// tournament has a free attempt left, the bot goes to the tournament home,
// creates an account the first time (a generated name), enters with the
// free attempt, plays the game like a solo level, leaves the result once
// its ways on open (the time is posted meanwhile) and goes back to its levels.
class AutoTournament {
public:
    using Tap = std::function<void(engine::GameObject*)>;

    // Frames a tournament screen is looked at before the bot acts on it.
    int FramesOnScreen = 45;

    explicit AutoTournament(Tap tap) : _tap(std::move(tap)) {}

    // A solo level was just won: a round is due when the player may enter
    // a tournament for free.
    void OnSoloWin();
    bool Due() const { return _due; }
    int GamesPlayed() const { return _games; }

    // Acts on the tournament screens (home, entry, account, result) and on
    // an alert over them; false when none of them is on top.
    bool Step(engine::Scene& scene);

    // 3 to 16 characters of letters, digits and spaces.
    static std::string GeneratedName();
    // Open for scores, with a free attempt left.
    static bool HasFreeEntry(const TournamentBO& tournament);

private:
    enum class Screen { None, Home, Entry, Account, Result };

    bool Look();
    bool OnHome(HomeTournamentManager& home);
    void OnEntry(TournamentPreviewManager& entry);
    void OnAccount(CreateAccountView& account);
    void OnResult(WinTournamentView& result);
    bool HandleAlert();

    Tap _tap;
    bool _due = false;
    // The result of this round was seen: its game is over.
    bool _resultSeen = false;
    int _games = 0;
    int _frames = 0;
    Screen _screen = Screen::None;
};

}  // namespace zorvic
