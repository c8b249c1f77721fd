#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/rewards/BonusEnum.h"
#include "game/rewards/StockCounter.h"

namespace zorvic {

// A text that shows one of the wallet's joker stocks as a plain number and
// follows every change of it; it writes into the Text on its own object
// unless another one is authored.
template <BonusEnum Stock>
class StockUpdate : public StockCounter {
public:
    StockUpdate() { _Bonus = Stock; }

    void UpdateText() { Refresh(); }

    void Awake() override {
        if (!_Text) _Text = gameObject()->GetComponent<engine::Text>();
    }
};

using IndiceUpdate = StockUpdate<BonusEnum::Indice>;
using LifeUpdate = StockUpdate<BonusEnum::Life>;
using TrashUpdate = StockUpdate<BonusEnum::Trash>;

}  // namespace zorvic
