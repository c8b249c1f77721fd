#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"

namespace sdk {

// The desktop test store's confirm sheet, sliding up from the bottom.
class PurchaseSheet {
public:
    // What the sheet says; {0} is the product's title and {1} its price.
    struct Texts {
        std::string caption = "TEST STORE";
        std::string message = "Confirm purchase of <b>{0}</b> for <b>{1}</b>?";
        std::string note = "(test store, no money)";
        std::string buy = "Buy";
        std::string cancel = "Cancel";
    };

    static constexpr float kSlideSeconds = 0.25f;

    static void Build(engine::GameObject* parent, const Texts& texts, const std::string& title,
                      const std::string& price, std::function<void()> onBuy, std::function<void()> onCancel);
};

}  // namespace sdk
