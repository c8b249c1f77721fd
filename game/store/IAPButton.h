#pragma once
#include <string>

#include "engine/core/Component.h"

namespace zorvic {

// A purchase button: names its product and asks the purchase service for
// it when pressed.
class IAPButton : public engine::Component {
public:
    std::string productId;

    void Awake() override;
};

}  // namespace zorvic
