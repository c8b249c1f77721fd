#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"

namespace sdk {

// The desktop test store's confirm sheet, sliding up from the bottom.
class PurchaseSheet {
public:
    static void Build(engine::GameObject* parent, const std::string& title, const std::string& price,
                      std::function<void()> onBuy, std::function<void()> onCancel);
};

}  // namespace sdk
