#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "game/presentation/SoundsEnum.h"

namespace zorvic {

// One entry of the sound table: an effect's name and its clip.
struct Sound {
    explicit Sound(SoundsEnum name) : _nameSound(name) {}

    SoundsEnum _nameSound;
    std::shared_ptr<const engine::AudioClip> _clip;
};

}  // namespace zorvic
