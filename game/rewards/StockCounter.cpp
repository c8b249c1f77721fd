/*
 * Shows one balance of the store as text. Start subscribes to the change action matching the
 * counter's kind, and each refresh reads the balance anew, so no copy of it is kept here.
 */
#include "game/rewards/StockCounter.h"

#include "engine/ui/Text.h"
#include "game/store/StoreManager.h"

namespace zorvic {
namespace {

engine::Action<>& ChangeOf(StoreManager& store, BonusEnum bonus) {
    switch (bonus) {
        case BonusEnum::Indice: return store.UpdateIndiceAction;
        case BonusEnum::Trash: return store.UpdateTrashAction;
        case BonusEnum::Life: return store.UpdateLifeAction;
        // Coins leave the switch and share the final return, which also serves as the fallback for
        // an unlisted value.
        case BonusEnum::Piece: break;
    }
    return store.UpdatePieceAction;
}

int BalanceOf(const StoreManager& store, BonusEnum bonus) {
    switch (bonus) {
        case BonusEnum::Indice: return store.Indice();
        case BonusEnum::Trash: return store.Trash();
        case BonusEnum::Life: return store.Life();
        case BonusEnum::Piece: break;
    }
    return store.Pieces();
}

}  // namespace

void StockCounter::Start() {
    // Without a store at this point nothing is subscribed, and the text then follows only explicit
    // refreshes and OnEnable.
    if (StoreManager* store = StoreManager::Instance()) ChangeOf(*store, _Bonus) += [this] { Refresh(); };
    Refresh();
}

void StockCounter::Refresh() {
    StoreManager* store = StoreManager::Instance();
    if (!_Text || !store) return;
    _Text->SetText(_Prefix + std::to_string(BalanceOf(*store, _Bonus)));
}

}  // namespace zorvic
