#include "game/store/StoreManager.h"

#include <climits>

#include "engine/core/Time.h"

#include "game/presentation/AnimationsManager.h"
#include "game/presentation/SoundManagers.h"

namespace zorvic {
namespace {

// A flight never makes more coins than this, whatever the setting says.
constexpr int kMostFlyingCoins = 100;

}  // namespace

bool StoreManager::Apply(const PrefKey::IntKey& key, int count, const engine::Action<>& notify) {
    long long next = static_cast<long long>(Prefs::Get(key)) + count;
    if (next < 0) return false;
    // Balances are 32-bit: saturate rather than wrap into a negative balance.
    if (next > INT_MAX) next = INT_MAX;
    Prefs::Set(key, static_cast<int>(next));
    notify.Invoke();
    return true;
}

void StoreManager::AddOrUsePieces(int count) { Apply(KEYPIECE, count, UpdatePieceAction); }
void StoreManager::AddOrUseIndice(int count) { Apply(KEYINDICE, count, UpdateIndiceAction); }
void StoreManager::AddOrUseTrash(int count) { Apply(KEYTRASH, count, UpdateTrashAction); }
void StoreManager::AddOrUseLife(int count) { Apply(KEYLIFE, count, UpdateLifeAction); }

void StoreManager::AddOrUsePiecesWithAnimation(int count, engine::Vec3 startPosition, std::function<void()> actionEnd) {
    SoundManagers::Play(SoundsEnum::Coins);
    AddOrUsePieces(count);
    CoinAnimation(startPosition, std::move(actionEnd));
}

void StoreManager::CoinAnimation(engine::Vec3 startPosition, std::function<void()> actionEnd) {
    StartRoutine(CoinAnimationRoutine(startPosition, std::move(actionEnd)));
}

engine::Routine StoreManager::CoinAnimationRoutine(engine::Vec3 startPosition, std::function<void()> actionEnd) {
    if (_coinAnimationPool.empty() && _CoinTemplate && _CoinAnimationContainer) {
        // Counted as a loop on the float would: 5.5 coins make 6, not 5.
        for (int i = 0; i < kMostFlyingCoins && static_cast<float>(i) < _NumberOfCoin; ++i) {
            engine::GameObject* coin = _CoinTemplate(_CoinAnimationContainer);
            coin->SetActive(false);
            _coinAnimationPool.push_back(coin);
        }
    }
    // Deadlines from the start, so frame rounding does not add up coin after coin.
    const double start = engine::Time::Now();
    const double step = _TimeAnimationCoin / _NumberOfCoin;
    int launched = 0;
    for (engine::GameObject* coin : _coinAnimationPool) {
        coin->SetActive(true);
        coin->Transform().SetPosition(startPosition);
        if (_TargetAnimation)
            StartRoutine(AnimationsManager::GoToDestination(engine::Handle<engine::GameObject>(coin), _TimeAnimationCoin,
                                                            _TargetAnimation->Transform().Position(), false));
        const double next = start + step * ++launched;
        co_await engine::WaitUntil([next] { return engine::Time::Now() + 1e-7 >= next; });
    }
    const double end = start + step * launched + _TimeAnimationCoin;
    co_await engine::WaitUntil([end] { return engine::Time::Now() + 1e-7 >= end; });
    for (engine::GameObject* coin : _coinAnimationPool) coin->SetActive(false);
    if (actionEnd) actionEnd();
}

void StoreManager::RemoveAds() {
    SetAdsremoved(true);
    AdsRemoveAction.Invoke();
}

}  // namespace zorvic
