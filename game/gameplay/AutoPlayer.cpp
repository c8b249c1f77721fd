#include "game/gameplay/AutoPlayer.h"

#include <algorithm>
#include <array>

#include "engine/core/Scene.h"
#include "engine/input/HandlerLookup.h"
#include "engine/input/Input.h"
#include "engine/input/Raycaster.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/content/LevelManager.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/ListWordGamePlay.h"
#include "game/gameplay/PopupGameOver.h"
#include "game/gameplay/Tuile.h"
#include "game/gameplay/TuileManager.h"
#include "game/home/HomeManager.h"
#include "game/home/HomeSoloManager.h"
#include "game/home/WinSoloView.h"
#include "game/presentation/PopupManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/rewards/BonusVideo.h"
#include "game/rewards/CoundDownUI.h"
#include "game/rewards/DailyReward.h"
#include "game/rewards/GiftToOpen.h"
#include "game/rewards/RewardsPickUp.h"
#include "game/services/AdsManagerAbstract.h"
#include "game/common/GameRoot.h"
#include "game/store/StoreManager.h"
#include "sdk/ads/HouseInterstitial.h"
#include "sdk/ads/SponsorBreak.h"

namespace zorvic {
namespace {

bool IsUsable(const engine::GameObject* go) {
    const auto* button = go ? go->GetComponent<engine::Button>() : nullptr;
    return button && go->activeInHierarchy() && button->IsInteractable();
}

}  // namespace

// [SECTION] Coins

int AutoPlayer::CoinsEarned() const {
    const StoreManager* store = StoreManager::Instance();
    if (!store || !_started) return 0;
    return store->Pieces() - _coinsAtStart - _firstLaunchCoins;
}

// The first-launch coins arrive once the remote values are in, maybe while
// the bot already plays: their amount is set aside when they land.
void AutoPlayer::FollowFirstLaunchCredit() {
    GameRoot* controller = GameRoot::Instance();
    if (!controller) return;
    if (!_started) {
        _started = true;
        const StoreManager* store = StoreManager::Instance();
        _coinsAtStart = store ? store->Pieces() : 0;
        _firstLaunchPending = controller->FirstTimeOpen();
        return;
    }
    if (!_firstLaunchPending || controller->FirstTimeOpen()) return;
    _firstLaunchPending = false;
    _firstLaunchCoins = controller->InitialCoinCount();
}

// [SECTION] Each frame

void AutoPlayer::Update() {
    FindViews();
    // The bot's day starts on the home screen, even where a new player
    // would land straight in the first level.
    LevelManager* levels = LevelManager::Instance();
    if (!_started && _game && _game->IsShown() && levels && levels->CurrentLevelIndex() < 3) {
        _game->UnActivate();
        if (GameRoot* controller = GameRoot::Instance()) controller->OpenHome();
    }
    FollowFirstLaunchCredit();
    if (_rewardWait > 0) --_rewardWait;
    if (_cooldown > 0) {
        --_cooldown;
        return;
    }
    if (engine::Input* input = engine::Input::Current(); input && input->PendingSteps() > 0) return;
    if (HandleAd()) return;
    if (FollowTutorial()) return;
    if (_tournament.Step(*scene())) return;
    if (Navigate()) return;
    if (_game && _game->IsShown()) PlayLevel(*_game);
    if (_win && _win->IsShown()) {
        LeaveWinView(*_win);
    } else {
        _winFrames = 0;
        _bonusAsked = false;
    }
}

void AutoPlayer::FindViews() {
    if (!_game) _game = scene()->FindObjectOfType<GamePlayController>(true);
    if (!_win) _win = scene()->FindObjectOfType<WinSoloView>(true);
}

bool AutoPlayer::HandleAd() {
    if (scene()->FindObjectOfType<sdk::SponsorBreak>()) return true;
    // The review prompt covers every screen until it is answered: not now.
    if (engine::GameObject* review = scene()->Canvas()->Find("ReviewCard"); review && review->activeInHierarchy()) {
        if (engine::GameObject* later = review->Find("LaterButton")) Tap(later, false);
        return true;
    }
    auto* interstitial = scene()->FindObjectOfType<sdk::HouseInterstitial>();
    if (!interstitial) return false;
    // Its close button shows after a moment.
    if (auto* close = interstitial->gameObject()->GetComponentInChildren<engine::Button>())
        Tap(close->gameObject(), false);
    return true;
}

// A tutorial step waits for its tap: the copy or the got-it button it expects.
bool AutoPlayer::FollowTutorial() {
    const PopupManager* popups = PopupManager::Instance();
    const TutorialManager* tuto = popups ? popups->Tutorial() : nullptr;
    if (!tuto || !tuto->IsOpen()) {
        _tutorialTarget = nullptr;
        return false;
    }
    engine::GameObject* expected = tuto->ExpectedTap();
    if (expected != _tutorialTarget) {
        // A new page: left on screen a moment, as a player would read it.
        _tutorialTarget = expected;
        _tutorialFrames = 0;
    }
    if (expected && ++_tutorialFrames >= FramesOnTutorial) Tap(expected, false);
    return true;
}

bool AutoPlayer::RewardVideoReady() {
    const GameRoot* controller = GameRoot::Instance();
    AdsManagerAbstract* ads = controller ? controller->AdsManager() : nullptr;
    return ads && ads->RewardVideoReady();
}

// [SECTION] Home screens

bool AutoPlayer::Navigate() {
    if (HandleGiftPopup()) return true;
    GameRoot* controller = GameRoot::Instance();
    if (!controller) return false;
    HomeManager* home = scene()->FindObjectOfType<HomeManager>(true);
    HomeSoloManager* solo = controller->HomeSoloManager();
    // Level play and the win view cover the home screen, which stays on under them.
    const bool covered = (_game && _game->IsShown()) || (_win && _win->IsShown());
    const bool onHome = !covered && home && home->IsShown() && !(solo && solo->IsShown());
    const bool onSolo = !covered && solo && solo->IsShown();
    if (!onHome && !onSolo) {
        _homeFrames = 0;
        return false;
    }
    // Like a player, look at the screen a moment (and let its offer play) first.
    if (++_homeFrames < FramesOnHome || (home && home->OfferInProgress())) return true;
    _homeFrames = 0;
    // A tournament round is due: to the tournaments, through the home screen.
    if (_tournament.Due()) {
        engine::GameObject* next = onSolo ? solo->_BackButton : home->_tournamentMode;
        if (IsUsable(next)) {
            Tap(next, false);
            return true;
        }
    }
    if (onSolo) {
        engine::GameObject* play = solo->_PlayButton;
        if (IsUsable(play)) Tap(play, false);
        else if (IsUsable(solo->_BackButton)) Tap(solo->_BackButton, false);
        return true;
    }
    const HomeManager::GiftState gift = home->CurrentGiftState();
    const bool offered = gift == HomeManager::GiftState::DailyOnOffer ||
                         (gift == HomeManager::GiftState::ShortOnOffer && RewardVideoReady());
    if (offered && IsUsable(home->_gifOnFront)) {
        Tap(home->_gifOnFront, false);
        return true;
    }
    if (IsUsable(home->_soloMode)) Tap(home->_soloMode, false);
    return true;
}

// Daily: the first box, then "no thanks". Short: one video for its box,
// then "no thanks" (the popup closes itself after a second video).
bool AutoPlayer::HandleGiftPopup() {
    const PopupManager* popups = PopupManager::Instance();
    engine::GameObject* popup = popups ? popups->DailyReward() : nullptr;
    if (!popup || !popup->activeInHierarchy()) return false;
    DailyReward* reward = popup->GetComponent<DailyReward>();
    if (!reward) return false;
    if (reward->IsDailyReward()) {
        for (GiftToOpen* gift : reward->_gifts) {
            if (gift && gift->Button() && IsUsable(gift->gameObject())) {
                Tap(gift->gameObject(), false);
                return true;
            }
        }
    } else if (!reward->FirstSelectionDone()) {
        if (reward->_bonusVideoButton && IsUsable(reward->_bonusVideoButton->gameObject())) {
            _rewardWait = FramesToWaitForReward;
            Tap(reward->_bonusVideoButton->gameObject(), false);
        }
        return true;
    } else if (reward->_rewards.size() > 1 && reward->_rewards[1] && !reward->_rewards[1]->IsValidate) {
        // The video was asked for: wait for it to pay, or give up and close.
        if (_rewardWait <= 0 && reward->_closeButton) Tap(reward->_closeButton->gameObject(), false);
        return true;
    }
    const engine::CanvasGroup* buttons = reward->_buttonsView;
    if (buttons && buttons->alpha >= 1 && reward->_noButton && IsUsable(reward->_noButton->gameObject()))
        Tap(reward->_noButton->gameObject(), false);
    return true;
}

// [SECTION] Level play

void AutoPlayer::PlayLevel(GamePlayController& game) {
    if (game.WordGame() != _currentGame) {
        _currentGame = game.WordGame();
        _wrongTapDone = false;
        _rightTaps = 0;
    }
    if (PopupGameOver* popup = game._PopupGameOver; popup && popup->IsShown()) {
        HandleGameOver(game, *popup);
        return;
    }
    // Playing again: any video asked for has paid.
    _rewardWait = 0;
    // A won game fades out: nothing more to tap.
    if (!IsSettled(game) || game.CountWordComplete() >= game.WordGame()->CountWords()) return;
    // One wrong tap early in the game, never the one that would end it.
    if (!_wrongTapDone && _rightTaps >= 1 && game.CurrentLife() > 0) {
        _wrongTapDone = true;
        if (Tuile* wrong = FindWrongTile(game)) {
            Tap(wrong->gameObject(), true);
            return;
        }
    }
    if (Tuile* next = game.FindNextIndiceTile()) {
        ++_rightTaps;
        Tap(next->gameObject(), true);
    } else if (!game.ChoosenTuiles().empty()) {
        // A row that follows no answer's cut: take its last tile back.
        Tap(game.ChoosenTuiles().back()->gameObject(), true);
    }
}

void AutoPlayer::HandleGameOver(GamePlayController& game, PopupGameOver& popup) {
    // A video was asked for: the popup closes when it pays.
    if (_rewardWait > 0) return;
    engine::GameObject* tryAgain = popup.TryAgainButton() ? popup.TryAgainButton()->gameObject() : nullptr;
    if (popup.IsPub) {
        if (!RewardVideoReady()) return;
        _rewardWait = FramesToWaitForReward;
        Tap(tryAgain, false);
        return;
    }
    if (game.CheckIfCanRetry()) {
        Tap(tryAgain, false);
    } else if (popup.GameOverButton()) {
        Tap(popup.GameOverButton()->gameObject(), false);
    }
}

bool AutoPlayer::IsSettled(const GamePlayController& game) const {
    if (!game.TuileInteractable() || !game.WordGame() || !game.Tiles()) return false;
    // A found answer is celebrated until the title is back: watch it like a player would.
    if (game._Title && game._Title->color.a < 1) return false;
    const std::vector<Tuile*>& tiles = game.Tiles()->Tuiles();
    return std::none_of(tiles.begin(), tiles.end(),
                        [](const Tuile* t) { return t->IsMoving() || t->IsPopping() || t->IsVibrating(); });
}

Tuile* AutoPlayer::FindWrongTile(const GamePlayController& game) const {
    for (Tuile* tile : game.Tiles()->Tuiles()) {
        if (game.FindTuileInGrid(tile->Text()) != tile) continue;
        // Judge on a copy: the real game must not see the test.
        ListWordGamePlay trial = *game.WordGame();
        if (!trial.AddCutWordsToAnswer(tile->Text())) return tile;
    }
    return nullptr;
}

// [SECTION] Win view

void AutoPlayer::LeaveWinView(WinSoloView& win) {
    if (TakeBonus()) return;
    // A tournament round, when due, leaves by the solo home rather than by
    // the bonus or the next level.
    if (_winFrames++ == 0) _tournament.OnSoloWin();
    // The bonus video pays into a popup: wait for it before moving on.
    if (_rewardWait > 0) return;
    if (!_tournament.Due() && !_bonusAsked && RewardVideoReady() && BonusOffered(win)) {
        if (IsUsable(win._BonusVideo)) {
            _bonusAsked = true;
            _rewardWait = FramesToWaitForReward;
            Tap(win._BonusVideo, false);
            return;
        }
        // The offer opens once the reward is paid.
        if (_winFrames < FramesToWaitForBonus) return;
    }
    if (_winFrames < FramesOnWinView || !win._NextButton) return;
    Tap(_tournament.Due() && IsUsable(win._ReturnHome) ? win._ReturnHome : win._NextButton, false);
}

// The level's countdown shows: the bonus video is (or soon will be) on offer.
bool AutoPlayer::BonusOffered(const WinSoloView& win) {
    const CoundDownUI* countdown = win._CoundDownUI;
    const engine::CanvasGroup* group = countdown ? countdown->FadeGroup() : nullptr;
    return win._BonusVideo && countdown && countdown->gameObject()->activeInHierarchy() && group && group->alpha > 0;
}

// The bonus popup of a watched video: take what it offers.
bool AutoPlayer::TakeBonus() {
    const PopupManager* popups = PopupManager::Instance();
    engine::GameObject* popup = popups ? popups->BonusVideo() : nullptr;
    if (!popup || !popup->activeInHierarchy()) return false;
    _rewardWait = 0;
    const BonusVideo* bonus = popup->GetComponent<BonusVideo>();
    if (bonus && bonus->_ReceiveButton && IsUsable(bonus->_ReceiveButton->gameObject()))
        Tap(bonus->_ReceiveButton->gameObject(), false);
    return true;
}

void AutoPlayer::Tap(engine::GameObject* target, bool isTile) {
    if (!target) return;
    _cooldown = FramesBetweenTaps;
    engine::Input* input = engine::Input::Current();
    const std::array<engine::Vec2, 4> corners = target->Transform().WorldCorners();
    const engine::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
    // Inject only when the tap would land on the target, not on a neighbour over it.
    const bool reachable =
        input && engine::HandlerLookup::NearestWith<engine::IPointerClickHandler>(
                     engine::Raycaster::HitTest(scene()->Canvas(), centre)) == target;
    if (reachable) {
        input->Tap(target);
    } else if (isTile) {
        if (Tuile* tile = target->GetComponent<Tuile>()) tile->ActionOnClick.Invoke();
    } else if (auto* button = target->GetComponent<engine::Button>()) {
        if (button->IsInteractable()) button->onClick.Invoke();
    } else if (auto* toggle = target->GetComponent<engine::Toggle>()) {
        toggle->SetIsOn(true);
    }
}

}  // namespace zorvic
