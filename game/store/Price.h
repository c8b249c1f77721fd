#pragma once
#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace zorvic {

class IAPButton;

// A price label: the price of the product its purchase button names, with
// the product's own currency sign.
class Price : public engine::Component {
public:
    IAPButton* _Product = nullptr;
    engine::Text* _Text = nullptr;

    void Start() override { Refresh(); }
    void Refresh();
};

}  // namespace zorvic
