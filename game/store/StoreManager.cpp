/*
 * Keeps the player's balances in the preference store, credits purchases and plays the coin
 * flight. Balance changes made through the AddOrUse methods go through Apply, which writes first
 * and then notifies the matching action, so listeners read the new value. Start connects the
 * purchase service, whose deliveries reach ProcessPurchase and from there Credit. Update
 * separately brings the video offer back once its cooldown is over.
 */
#include "game/store/StoreManager.h"

#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/PreferenceStore.h"
#include "game/common/GameRoot.h"
#include "game/common/LocalizationManager.h"
#include "game/store/Package.h"
#include "game/store/Price.h"
#include "game/store/VideoInApp.h"
#include "sdk/Services.h"

#include "game/presentation/AnimationsManager.h"
#include "game/presentation/SoundManagers.h"

namespace zorvic {
namespace {

// A flight never makes more coins than this, whatever the setting says.
constexpr int kMostFlyingCoins = 100;

}  // namespace

// The sum is made in 64 bits so it cannot overflow before the checks. With 30 held, a count of -50
// gives -20 and returns false; 2147483000 plus 1000 is stored as 2147483647. The AddOrUse wrappers
// drop the result, so a caller that must know whether a spend went through has to compare the
// balance itself.
bool StoreManager::Apply(const PrefKey::IntKey& key, int count, const engine::Action<>& notify) {
    const int before = Prefs::Get(key);
    long long next = static_cast<long long>(before) + count;
    if (next < 0) return false;
    // Balances are 32-bit: saturate rather than wrap into a negative balance.
    if (next > INT_MAX) next = INT_MAX;
    Prefs::Set(key, static_cast<int>(next));
    // The log keeps every balance change once it is on disk: a crash or a
    // kill can be checked against it.
    engine::PreferenceStore::Instance().LogWhenCommitted("wallet: " + std::string(key.name) + " " +
                                                         std::to_string(before) + " -> " + std::to_string(next));
    notify.Invoke();
    return true;
}

void StoreManager::AddOrUsePieces(int count) { Apply(KEYPIECE, count, UpdatePieceAction); }
void StoreManager::AddOrUseIndice(int count) { Apply(KEYINDICE, count, UpdateIndiceAction); }
void StoreManager::AddOrUseTrash(int count) { Apply(KEYTRASH, count, UpdateTrashAction); }
void StoreManager::AddOrUseLife(int count) { Apply(KEYLIFE, count, UpdateLifeAction); }

void StoreManager::AddOrUsePiecesWithAnimation(int count, engine::Vec3 startPosition, std::function<void()> actionEnd) {
    SoundManagers::Play(SoundsEnum::Coins);
    // The balance changes before the flight starts, so the coins on screen carry no value and
    // `actionEnd` only marks the end of the show.
    AddOrUsePieces(count);
    CoinAnimation(startPosition, std::move(actionEnd));
}

void StoreManager::CoinAnimation(engine::Vec3 startPosition, std::function<void()> actionEnd) {
    StartRoutine(CoinAnimationRoutine(startPosition, std::move(actionEnd)));
}

engine::Routine StoreManager::CoinAnimationRoutine(engine::Vec3 startPosition, std::function<void()> actionEnd) {
    // The pool is built on the first flight and reused by later ones. Without a template or
    // container it stays empty, and the routine then just waits one flight time before calling
    // `actionEnd`.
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
    // With the defaults, 0.2 s over 5 coins gives a launch every 0.04 s. The launch loop ends 0.2
    // s after the start, and the flight ends another 0.2 s later, which leaves the last coin time
    // to arrive.
    const double step = _TimeAnimationCoin / _NumberOfCoin;
    int launched = 0;
    for (engine::GameObject* coin : _coinAnimationPool) {
        coin->SetActive(true);
        coin->Transform().SetPosition(startPosition);
        if (_TargetAnimation)
            StartRoutine(AnimationsManager::GoToDestination(engine::Handle<engine::GameObject>(coin), _TimeAnimationCoin,
                                                            _TargetAnimation->Transform().Position(), false));
        const double next = start + step * ++launched;
        // The tiny margin keeps floating-point error from costing an extra frame when the clock
        // lands on the deadline.
        co_await engine::WaitUntil([next] { return engine::Time::Now() + 1e-7 >= next; });
    }
    const double end = start + step * launched + _TimeAnimationCoin;
    co_await engine::WaitUntil([end] { return engine::Time::Now() + 1e-7 >= end; });
    for (engine::GameObject* coin : _coinAnimationPool) coin->SetActive(false);
    if (actionEnd) actionEnd();
}

// [SECTION] Purchases

void StoreManager::Start() {
    sdk::IPurchaseService& purchases = sdk::Services::Purchases();
    // The service may outlive this component: its handlers then do nothing.
    engine::Handle<StoreManager> self(this);
    // The handlers are attached before Initialize is called, so an answer given during that call
    // is not missed.
    purchases.Initialized += [self] {
        if (StoreManager* s = self.Get()) s->OnInitialized();
    };
    purchases.InitializeFailed += [self](sdk::InitializationFailureReason reason) {
        if (StoreManager* s = self.Get()) s->OnInitializeFailed(reason);
    };
    purchases.PurchaseSucceeded += [self](const std::string& id, const std::string& receipt) {
        if (StoreManager* s = self.Get()) s->ProcessPurchase(id, receipt);
    };
    purchases.PurchaseFailed += [self](const std::string& id, sdk::PurchaseFailureReason reason) {
        if (StoreManager* s = self.Get()) s->OnPurchaseFailed(id, reason);
    };
    std::vector<sdk::ProductDefinition> definitions;
    for (const ShopProduct& product : _Products) {
        // Works on a copy: the translated title goes to the service while `_Products` keeps its
        // own definition.
        sdk::ProductDefinition definition = product.definition;
        if (!product.titleKey.empty()) definition.title = LocalizationManager::GetString(product.titleKey);
        definitions.push_back(std::move(definition));
    }
    purchases.Initialize(std::move(definitions));
}

void StoreManager::OnInitialized() {
    engine::Log::Info("Store Initialization success");
    InitializePackages();
}

void StoreManager::OnInitializeFailed(sdk::InitializationFailureReason error) {
    engine::Log::Info(std::string("Store Initialization failed: ") + sdk::InitializationFailureReasonName(error));
}

void StoreManager::OnPurchaseFailed(const std::string& productId, sdk::PurchaseFailureReason failureReason) {
    engine::Log::Info("Purchase Failed: " + productId + " " + sdk::PurchaseFailureReasonName(failureReason));
}

void StoreManager::InitializePackages() {
    for (Package* package : _Packages) package->Initialize();
    for (Price* price : _Prices) price->Refresh();
}

void StoreManager::Credit(const sdk::ProductDefinition& definition) {
    for (const sdk::PayoutDefinition& payout : definition.payouts) {
        // The limit is tested before the cast because a larger quantity would not fit an int.
        // Apply then caps the resulting balance as well.
        const int quantity = payout.quantity >= INT_MAX ? INT_MAX : static_cast<int>(payout.quantity);
        switch (payout.type) {
            case sdk::PayoutType::Currency: AddOrUsePieces(quantity); break;
            case sdk::PayoutType::Item: AddOrUseIndice(quantity); break;
            case sdk::PayoutType::Resource: AddOrUseTrash(quantity); break;
            case sdk::PayoutType::Other: break;
        }
    }
}

// A delivery may come more than once for the same transaction. The first one credits the goods,
// stores a mark and fires PurchaseAction; later ones find the mark and skip to the confirmation,
// so a purchase whose confirmation was lost can still be completed without paying twice.
void StoreManager::ProcessPurchase(const std::string& productId, const std::string& receipt) {
    const sdk::Product* product = sdk::Services::Purchases().FindProduct(productId);
    if (!product) {
        // Left unconfirmed: the store delivers it again once it knows the product.
        engine::Log::Error("ProcessPurchase: unknown product " + productId);
        return;
    }
    const std::string transaction = sdk::ReceiptTransactionId(receipt);
    // The mark is keyed by transaction, not by product, so buying the same product again is
    // credited again.
    const std::string credited = PrefKey::PurchaseCreditedKey(transaction);
    const bool removesAds = ShopCatalogue::RemovesAds(product->definition);
    bool fresh = false;
    {
        // The goods and the mark that they were given land together.
        engine::PreferenceStore::Transaction landTogether;
        if (!Prefs::Has(credited.c_str())) {
            Credit(product->definition);
            if (removesAds) SetAdsremoved(true);
            engine::PreferenceStore::Instance().SetInt(credited, 1);
            fresh = true;
        }
    }
    // Ad removal also holds on a restore or a delivery seen before.
    if (removesAds && (fresh || !Adsremoved())) RemoveAds();
    engine::Log::Info("ProcessPurchase success");
    if (fresh) PurchaseAction.Invoke();
    // Confirmed only once the goods and their mark are on disk: a store that
    // cannot be written keeps the purchase pending, delivered again next time.
    engine::PreferenceStore::Instance().WhenCommitted(
        [transaction] { sdk::Services::Purchases().ConfirmPendingPurchase(transaction); });
}

void StoreManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) StartRoutine(ShopRefresh());
}

// Focus can arrive before the purchase service is ready; the routine then waits, so cards are not
// refilled from a service that knows no products yet.
engine::Routine StoreManager::ShopRefresh() {
    co_await engine::WaitUntil([] { return sdk::Services::Purchases().IsInitialized(); });
    InitializePackages();
}

// [SECTION] Store video

bool StoreManager::ShopShown() const {
    // Counts as shown only if the shop's parents are active too; a missing root or shop gives
    // false.
    const GameRoot* controller = GameRoot::Instance();
    const engine::GameObject* shop = controller ? controller->ShopInterface() : nullptr;
    return shop && shop->activeInHierarchy();
}

void StoreManager::Update() {
    // A hidden offer cannot wake itself, so this is polled here. Activating it makes IsShown true,
    // which stops the polling from restarting the fade on the next frame.
    if (!_Video || _Video->IsShown() || !_Video->CanBeActivate()) return;
    if (ShopShown()) _Video->ActivateWithAnimation();
    else _Video->Activate();
}

void StoreManager::RemoveAds() {
    // Written before the action fires, so a listener that asks Adsremoved() gets true.
    SetAdsremoved(true);
    AdsRemoveAction.Invoke();
}

}  // namespace zorvic
