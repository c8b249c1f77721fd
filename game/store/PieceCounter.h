#pragma once
#include "engine/core/Component.h"

namespace engine {
class Text;
}

namespace zorvic {

// A coin display: shows the balance and follows every change of it.
class PieceCounter : public engine::Component {
public:
    engine::Text* _Text = nullptr;

    void Start() override;
    void OnEnable() override { Refresh(); }
    void Refresh();
};

}  // namespace zorvic
