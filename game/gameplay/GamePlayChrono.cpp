#include "game/gameplay/GamePlayController.h"

#include <algorithm>
#include <array>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Clock.h"
#include "game/gameplay/GamePlayShared.h"
#include "game/gameplay/PopupGameOver.h"
#include "game/gameplay/Tuile.h"
#include "game/gameplay/TuileManager.h"
#include "game/services/AdsManagerAbstract.h"
#include "game/common/GameRoot.h"
#include "game/store/StoreManager.h"

// The tournament chrono and the game over: the tiles fall, the popup offers
// to carry on or to give up.

namespace zorvic {

using engine::Handle;
using engine::Routine;
using namespace gameplay;

namespace {

// The tiles fall this long before the game-over popup opens.
constexpr double kFallTime = 1.0;

}  // namespace

// [SECTION] Chrono

void GamePlayController::Update() {
    if (!_hasChrono || _gelChrono || !_Chrono || !IsShown()) return;
    _Chrono->SetText(ChronoText(engine::Clock::UnixMs() - _startTimeChrono));
}

std::string GamePlayController::ChronoText(int64_t elapsedMs) const {
    // A clock set back must not show a negative time.
    const int64_t d = std::max<int64_t>(0, elapsedMs);
    return Format(_formatChrono,
                  {std::to_string(d / 60000 % 60), std::to_string(d / 1000 % 60), std::to_string(d % 1000)});
}

// [SECTION] Game over

Routine GamePlayController::FallDownAnimationRoutine() {
    _tuileInteractable = false;
    SetBackgroundGraphics(false);
    for (Tuile* tile : _choosenTuiles) tile->gameObject()->SetActive(false);
    co_await engine::NextFrame{};
    PrepareFloor();
    for (Tuile* tile : _TuileManager->Tuiles()) GiveFallingBody(*tile);
    co_await engine::WaitSeconds(kFallTime);
    if (_PopupGameOver) {
        const int priceRetry = Price(RemoteKEY::gameover_tournament_continue_cost);
        _PopupGameOver->Activate(priceRetry);
    }
}

// The tiles land on the bottom edge of the view and bounce off its sides.
void GamePlayController::PrepareFloor() {
    engine::GameObject* view = _View ? _View : gameObject();
    const std::array<engine::Vec2, 4> corners = view->Transform().WorldCorners();
    const engine::Vec2 low{std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y)};
    const engine::Vec2 high{std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y)};
    engine::PhysicsWorld::Install(*scene()).SetScreenBounds({low.x, low.y, high.x - low.x, high.y - low.y});
}

// Once the tiles lie still, the floor would only get in the way of other falling things.
void GamePlayController::RemoveFloor() {
    if (engine::PhysicsWorld* world = engine::PhysicsWorld::Get(*scene())) world->ClearScreenBounds();
}

void GamePlayController::GiveFallingBody(Tuile& tuile) const {
    engine::GameObject* go = tuile.gameObject();
    auto* body = GetOrAdd<engine::Rigidbody2D>(go);
    body->SetBodyType(_Settings.BodyType);
    body->SetGravityScale(_Settings.Gravity);
    body->SetContinuousCollision(true);
    auto* box = GetOrAdd<engine::BoxCollider2D>(go);
    box->size = {tuile.Width() * _Settings.MultSizeCollBy, tuile.Heigth() * _Settings.MultSizeCollBy};
    // The box takes the shadow in, so it is centred a little below the face.
    box->offset = {0, tuile.ShadowOffsetY() / 2};
    box->sharedMaterial = _Settings.PhysicsMaterial;
    box->SetEnabled(true);
}

void GamePlayController::SetBackgroundGraphics(bool shown) {
    for (engine::GameObject* decoration : _BackgroundGraphics) decoration->SetActive(shown);
}

void GamePlayController::ClickOnRetry(bool isResume) {
    if (!isResume) {
        if (GameRoot* controller = GameRoot::Instance()) controller->Retry();
        return;
    }
    if (!_PopupGameOver) return;
    if (_PopupGameOver->IsPub) {
        AdsManagerAbstract* ads = Ads();
        if (!ads) return;
        const int game = _gameNumber;
        Handle<GamePlayController> self(this);
        ads->ShowRewardVideo([self, game] {
            GamePlayController* controller = self.Get();
            // Given up or left meanwhile: there is no lost game to carry on.
            if (controller && controller->_gameNumber == game && controller->_PopupGameOver->IsShown())
                controller->RetryInitialisation();
        });
        return;
    }
    // Too few coins: the shop, as for the jokers.
    if (!CheckIfCanRetry()) {
        OpenShop();
        return;
    }
    if (StoreManager* store = StoreManager::Instance())
        store->AddOrUsePiecesWithAnimation(-Price(RemoteKEY::gameover_tournament_continue_cost),
                                           WorldPositionOf(_PopupGameOver->Coin()));
    RetryInitialisation();
}

bool GamePlayController::CheckIfCanRetry() const {
    if (_Debug && _DebugCanContinue) return true;
    const StoreManager* store = StoreManager::Instance();
    return store && store->Pieces() > Price(RemoteKEY::gameover_tournament_continue_cost);
}

void GamePlayController::RetryInitialisation() {
    for (Tuile* tile : _TuileManager->Tuiles()) {
        if (auto* body = tile->gameObject()->GetComponent<engine::Rigidbody2D>())
            body->SetBodyType(engine::RigidbodyType2D::Static);
        if (auto* box = tile->gameObject()->GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
    }
    RemoveFloor();
    _countLife = _countLifeMax;
    UpdateLife();
    SetBackgroundGraphics(true);
    if (_PopupGameOver) _PopupGameOver->UnActivate();
    StartRoutine(LoupeJokerRoutine());
}

}  // namespace zorvic
