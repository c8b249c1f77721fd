#pragma once
#include "engine/core/Component.h"
#include "game/presentation/SoundsEnum.h"

namespace zorvic {

// Gives the button beside it a press sound.
class ButtonSoundOnPress : public engine::Component {
public:
    // Authored with the scene.
    SoundsEnum _sound = SoundsEnum::Button;

    void Start() override;
};

}  // namespace zorvic
