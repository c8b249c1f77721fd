#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/gameplay/AutoTournament.h"

namespace zorvic {

class BonusVideo;
class GamePlayController;
class ListWordGamePlay;
class PopupGameOver;
class Tuile;
class WinSoloView;

// The automatic player of --autoplay: in level play it taps the tile a
// clue would play, one tap every few frames, with one wrong tap per game
// so the wrong-tile path runs too; after a game over it continues, for a
// video while one is offered, else for coins, else it gives up; on the solo
// win view it watches the bonus video when offered, takes the bonus, and
// presses "next". On the home screen it takes the gift on offer (a box of
// the daily gift, then "no thanks"; the short gift for a video when one is
// ready) and goes to the solo home, where it presses Play, or Back when
// there is nothing left to play. Once tournaments are open to it, a solo
// win is followed by one tournament game while the selected tournament has
// a free attempt (AutoTournament). It sits through rewarded videos and
// closes interstitials.
// Taps go through the input layer when there is one, so the real tap
// handling runs.
class AutoPlayer : public engine::Component {
public:
    // Frames between two taps, so the play can be followed by eye.
    int FramesBetweenTaps = 20;
    // Frames the win view is left on screen before its buttons are pressed.
    int FramesOnWinView = 90;
    // How long a requested video may take to pay before the bot moves on.
    int FramesToWaitForReward = 60 * 15;
    // How long the win view may take to open its bonus offer.
    int FramesToWaitForBonus = 60 * 6;
    // Frames a tutorial page is read before its tap.
    int FramesOnTutorial = 40;

    // Frames a home screen is left on screen before the bot acts on it.
    int FramesOnHome = 45;

    // Coins won since the bot started, net of what it spent; the coins a
    // first launch credits are not the bot's.
    int CoinsEarned() const;
    // Tournament games played to their result.
    int TournamentGames() const { return _tournament.GamesPlayed(); }

    void Update() override;

private:
    void FindViews();
    void FollowFirstLaunchCredit();
    // An ad or the review prompt on screen: a video is sat through, an
    // interstitial closed, the review put off. False when none shows.
    bool HandleAd();
    // A tutorial step is open: tap on through it. False when none is.
    bool FollowTutorial();
    void PlayLevel(GamePlayController& game);
    void HandleGameOver(GamePlayController& game, PopupGameOver& popup);
    void LeaveWinView(WinSoloView& win);
    // The home screens and the gift popup; false when none of them shows.
    bool Navigate();
    bool HandleGiftPopup();
    bool TakeBonus();
    static bool BonusOffered(const WinSoloView& win);
    // A grid tile the game would reject now; none when every tile fits.
    Tuile* FindWrongTile(const GamePlayController& game) const;
    void Tap(engine::GameObject* target, bool isTile);
    bool IsSettled(const GamePlayController& game) const;
    static bool RewardVideoReady();

    GamePlayController* _game = nullptr;
    WinSoloView* _win = nullptr;
    const ListWordGamePlay* _currentGame = nullptr;
    bool _wrongTapDone = false;
    int _rightTaps = 0;
    int _cooldown = 0;
    int _winFrames = 0;
    int _homeFrames = 0;
    // A rewarded video was asked for: frames left to wait for its reward.
    int _rewardWait = 0;
    bool _bonusAsked = false;
    const engine::GameObject* _tutorialTarget = nullptr;
    int _tutorialFrames = 0;
    bool _started = false;
    int _coinsAtStart = 0;
    bool _firstLaunchPending = false;
    int _firstLaunchCoins = 0;
    AutoTournament _tournament{[this](engine::GameObject* target) { Tap(target, false); }};
};

}  // namespace zorvic
