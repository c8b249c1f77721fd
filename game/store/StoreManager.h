#pragma once
#include <functional>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/common/PreferenceKeys.h"
#include "game/common/Singleton.h"
#include "game/store/ShopCatalogue.h"
#include "sdk/purchases/PurchaseTypes.h"

namespace zorvic {

class Package;
class Price;
class VideoInApp;

// The wallet: coins, joker stocks and the ads-removed flag. Balances are
// never cached: every read goes to the preference store.
class StoreManager : public Singleton<StoreManager> {
public:
    static constexpr PrefKey::IntKey KEYPIECE = PrefKey::Piece;
    static constexpr PrefKey::IntKey KEYINDICE = PrefKey::Indice;
    static constexpr PrefKey::IntKey KEYTRASH = PrefKey::Trash;
    static constexpr PrefKey::IntKey KEYLIFE = PrefKey::Life;
    static constexpr PrefKey::IntKey KEYADSREMOVED = PrefKey::AdsRemoved;

    engine::Action<> UpdatePieceAction;
    engine::Action<> UpdateIndiceAction;
    engine::Action<> UpdateTrashAction;
    engine::Action<> UpdateLifeAction;
    engine::Action<> AdsRemoveAction;
    engine::Action<> PurchaseAction;

    // Coin flight, authored with the scene.
    std::function<engine::GameObject*(engine::GameObject* parent)> _CoinTemplate;
    engine::GameObject* _CoinAnimationContainer = nullptr;
    engine::GameObject* _TargetAnimation = nullptr;
    float _TimeAnimationCoin = 0.2f;
    float _NumberOfCoin = 5;
    float PiecesAnimationTime() const { return _TimeAnimationCoin; }

    int Pieces() const { return Prefs::Get(KEYPIECE); }
    void SetPieces(int v) { Prefs::Set(KEYPIECE, v); }
    int Indice() const { return Prefs::Get(KEYINDICE); }
    void SetIndice(int v) { Prefs::Set(KEYINDICE, v); }
    int Trash() const { return Prefs::Get(KEYTRASH); }
    void SetTrash(int v) { Prefs::Set(KEYTRASH, v); }
    int Life() const { return Prefs::Get(KEYLIFE); }
    void SetLife(int v) { Prefs::Set(KEYLIFE, v); }
    bool Adsremoved() const { return Prefs::GetBool(KEYADSREMOVED); }
    void SetAdsremoved(bool v) { Prefs::SetBool(KEYADSREMOVED, v); }

    // Adds count (negative spends); a change that would go below zero is
    // refused silently (no write, no notification).
    void AddOrUsePieces(int count);
    void AddOrUseIndice(int count);
    void AddOrUseTrash(int count);
    void AddOrUseLife(int count);
    void AddPiece(int piece) { AddOrUsePieces(piece); }

    void AddOrUsePiecesWithAnimation(int count, engine::Vec3 startPosition, std::function<void()> actionEnd = {});
    void CoinAnimation(engine::Vec3 startPosition, std::function<void()> actionEnd = {});
    engine::Routine CoinAnimationRoutine(engine::Vec3 startPosition, std::function<void()> actionEnd);
    void RemoveAds();

    const std::vector<engine::GameObject*>& CoinPool() const { return _coinAnimationPool; }

    // [SECTION] Shop, authored with the scene.
    std::vector<ShopProduct> _Products;
    std::vector<Package*> _Packages;
    std::vector<Price*> _Prices;
    VideoInApp* _Video = nullptr;

    // Purchase-service callbacks.
    void OnInitialized();
    void OnInitializeFailed(sdk::InitializationFailureReason error);
    // Credits the goods once per transaction, then confirms it to the store.
    void ProcessPurchase(const std::string& productId, const std::string& receipt);
    void OnPurchaseFailed(const std::string& productId, sdk::PurchaseFailureReason failureReason);
    // Fills every card and price label from the purchase service.
    void InitializePackages();

    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    engine::Routine ShopRefresh();
    // The goods of one product, added to the balances.
    void Credit(const sdk::ProductDefinition& definition);
    bool ShopShown() const;

    static bool Apply(const PrefKey::IntKey& key, int count, const engine::Action<>& notify);
    std::vector<engine::GameObject*> _coinAnimationPool;
};

}  // namespace zorvic
