#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace zorvic {

class IAPButton;

// One product card of the shop, filled from the purchase service.
class Package : public engine::Component {
public:
    // Authored with the scene; any text may be absent on a given card.
    IAPButton* _iAPButton = nullptr;
    engine::Text* _Price = nullptr;
    engine::Text* _Pieces = nullptr;
    engine::Text* _Indices = nullptr;
    engine::Text* _Poubelle = nullptr;

    // Payout texts and price from the product the purchase button names;
    // nothing changes while the service does not know it.
    void Initialize();

    // "x" and the quantity as the current culture writes a decimal number,
    // without trailing zeros: "x500", "x1,5" in French.
    static std::string QuantityText(double quantity);
};

}  // namespace zorvic
