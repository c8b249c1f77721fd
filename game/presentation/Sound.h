#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "game/presentation/SoundsEnum.h"

namespace zorvic {

// One entry of the sound table: an effect's name and its clip.
struct Sound {
    explicit Sound(SoundsEnum name) : _nameSound(name) {}

    SoundsEnum _nameSound;
    mutable std::shared_ptr<const engine::AudioClip> _clip;
    // The clip is the sound bank's, fetched on first play: the bank renders
    // its clips on a worker after boot.
    bool _fromBank = false;
};

}  // namespace zorvic
