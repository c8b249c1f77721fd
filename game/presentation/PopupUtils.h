#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace zorvic {

// The overlay of four balance counters that reward popups reveal one by
// one while they credit a bonus.
class PopupUtils : public engine::Component {
public:
    // Authored with the scene.
    engine::GameObject* _boutique = nullptr;  // coins
    engine::GameObject* _life = nullptr;
    engine::GameObject* _thrash = nullptr;
    engine::GameObject* _indices = nullptr;

    engine::GameObject* Boutique() const { return _boutique; }
    engine::GameObject* Life() const { return _life; }
    engine::GameObject* Thrash() const { return _thrash; }
    engine::GameObject* Indices() const { return _indices; }

    // Hides the four counters.
    void Reset();
};

}  // namespace zorvic
