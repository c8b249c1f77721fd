#pragma once
#include "game/rewards/BonusEnum.h"
#include "game/store/StoreManager.h"

namespace zorvic {

// Puts count of one rewardable good into the wallet.
inline void CreditBonus(StoreManager& store, BonusEnum bonus, int count) {
    switch (bonus) {
        case BonusEnum::Indice: store.AddOrUseIndice(count); break;
        case BonusEnum::Trash: store.AddOrUseTrash(count); break;
        case BonusEnum::Life: store.AddOrUseLife(count); break;
        case BonusEnum::Piece: store.AddOrUsePieces(count); break;
    }
}

}  // namespace zorvic
