/*
 * Holds one reward through its life: arming picks the icon, kind and amount, and validating
 * credits exactly those stored values to the store, so a pick-up has to be armed first.
 */
#include "game/rewards/RewardsPickUp.h"

#include "game/rewards/BonusCredit.h"

namespace zorvic {

void RewardsPickUp::Awake() { _group = gameObject()->GetComponent<engine::CanvasGroup>(); }

engine::GameObject* RewardsPickUp::Icon(BonusEnum bonus) const {
    switch (bonus) {
        case BonusEnum::Indice: return _indice;
        case BonusEnum::Trash: return _trash;
        case BonusEnum::Life: return _life;
        case BonusEnum::Piece: return _piece;
    }
    return nullptr;
}

std::string RewardsPickUp::QuantityLabel(BonusEnum bonus, int count) {
    const std::string amount = std::to_string(count);
    // A count of 2 reads "2" for a life and "+2" for any other kind.
    return bonus == BonusEnum::Life ? amount : "+" + amount;
}

void RewardsPickUp::Reset() {
    // Bonus, Count and the label text keep their old values; Arm overwrites them right after.
    IsValidate = false;
    for (engine::GameObject* icon : {_piece, _trash, _indice, _life})
        if (icon) icon->SetActive(false);
}

void RewardsPickUp::Arm(BonusEnum bonus, int count) {
    Reset();
    if (engine::GameObject* icon = Icon(bonus)) icon->SetActive(true);
    Bonus = bonus;
    Count = count;
    if (_quantityText) _quantityText->SetText(QuantityLabel(bonus, count));
}

void RewardsPickUp::Validate() {
    // The mark is set even when there is no store to credit.
    IsValidate = true;
    if (StoreManager* store = StoreManager::Instance()) CreditBonus(*store, Bonus, Count);
}

}  // namespace zorvic
