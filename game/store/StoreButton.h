#pragma once
#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace zorvic {

// A coin counter that is also the way into the shop: it shows the balance,
// follows every change of it and opens the shop when pressed.
class StoreButton : public engine::Component {
public:
    engine::Text* _Text = nullptr;

    void Awake() override;
    void Start() override;
    void OnEnable() override { UpdateInfos(); }
    void UpdateInfos();

private:
    engine::Button* _button = nullptr;
};

}  // namespace zorvic
