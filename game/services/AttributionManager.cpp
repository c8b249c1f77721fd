/*
 * Connects game events to attribution milestones. Awake starts the service, and Initialize finds
 * each event's owner in the scene and adds handlers that send the matching token.
 */
#include "game/services/AttributionManager.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/content/LevelManager.h"
#include "game/gameplay/GamePlayController.h"
#include "game/services/AdsManagerAbstract.h"
#include "game/common/GameRoot.h"
#include "game/store/StoreManager.h"
#include "sdk/Services.h"

namespace zorvic {

void AttributionManager::Awake() { sdk::Services::Attribution().Init(_AppToken, _Environment); }

void AttributionManager::Initialize() {
    // The handlers are added with +=, so a second pass would report each milestone twice.
    if (_initialized) return;
    // An owner not found below is skipped and not looked for again, so the owners must be in the
    // scene before the first call.
    _initialized = true;
    // The handlers keep this pointer, not a copy, so this component must outlive the events it
    // subscribes to. Tokens are read when an event fires.
    const AttributionSetting* s = &_Setting;
    engine::Scene* sc = scene();
    if (auto* levels = sc->FindObjectOfType<LevelManager>(true)) {
        levels->ValidateLevelAction += [s](int index) { s->LevelComplete(index); };
        levels->ValidateGroupeAction += [s](int index) { s->GroupComplete(index); };
    }
    if (auto* controller = sc->FindObjectOfType<GameRoot>(true))
        controller->BoardGameViewOpenAction += [s] { s->BoardGameHomeClick().Track(); };
    if (auto* ads = sc->FindObjectOfType<AdsManagerAbstract>(true)) {
        ads->InterstitialActionConstante += [s] { s->InterstitialDisplayed().Track(); };
        ads->RewardSucessActionConstante += [s] { s->RewardedAdCompleted().Track(); };
        ads->RewardAdStartAction += [s] { s->RewardedAdStarted().Track(); };
    }
    if (auto* play = sc->FindObjectOfType<GamePlayController>(true)) {
        play->JokerTrashAction += [s] { s->JokerTrash().Track(); };
        play->JokerBonusTileAction += [s] { s->JokerBonusTile().Track(); };
    }
    if (auto* store = sc->FindObjectOfType<StoreManager>(true))
        store->PurchaseAction += [s] { s->PurchaseCompleted().Track(); };
    engine::Log::Info("AttributionManager Initialize");
}

}  // namespace zorvic
