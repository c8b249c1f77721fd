#include "game/gameplay/GamePlayController.h"

#include <algorithm>
#include <climits>

#include "engine/core/Time.h"
#include "engine/platform/Clock.h"
#include "engine/ui/LayoutElement.h"
#include "game/gameplay/GamePlayShared.h"
#include "game/gameplay/GridGame.h"
#include "game/gameplay/Tuile.h"
#include "game/gameplay/TuileManager.h"
#include "game/presentation/AnimationsManager.h"
#include "game/presentation/SoundManagers.h"
#include "game/services/AdsManagerAbstract.h"
#include "game/common/GameRoot.h"
#include "game/common/PreferenceKeys.h"
#include "game/common/RemoteConfigManager.h"
#include "game/store/StoreManager.h"

// The four jokers: their buttons' faces and counts, the trash, the paid
// and the video clue, and the magnifier.

namespace zorvic {

using engine::Handle;
using engine::Routine;
using namespace gameplay;

namespace {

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

}  // namespace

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
    const GameRoot* controller = GameRoot::Instance();
    const RemoteConfigManager* remote = controller ? controller->RemoteConfigManager() : nullptr;
    const double value = remote ? remote->GetRemoteData(key) : 0;
    // A negative price would pay the player; NaN and huge values do not truncate.
    if (!(value > 0)) return 0;
    return value >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

void GamePlayController::OpenShop() const {
    if (GameRoot* controller = GameRoot::Instance()) controller->OpenBoutique();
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

}  // namespace zorvic
