#pragma once
#include <string>

#include "engine/core/Component.h"
#include "game/rewards/BonusEnum.h"

namespace engine {
class Text;
}

namespace zorvic {

// A display of one wallet balance (a joker stock, or the coins) that
// follows every change of it: the counters a bonus flies to.
class StockCounter : public engine::Component {
public:
    // Authored with the scene.
    BonusEnum _Bonus = BonusEnum::Indice;
    engine::Text* _Text = nullptr;
    // Put before the number, e.g. an icon.
    std::string _Prefix;

    void Start() override;
    void OnEnable() override { Refresh(); }
    void Refresh();
};

}  // namespace zorvic
