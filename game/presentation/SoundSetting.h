#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/presentation/Sound.h"
#include "game/presentation/SoundsEnum.h"

namespace zorvic {

// The sound table: which clip each effect plays.
class SoundSetting {
public:
    std::vector<zorvic::Sound> _sounds;

    // The clip of the first entry with that name; null when there is none.
    std::shared_ptr<const engine::AudioClip> Clip(SoundsEnum soundName) const;
    // That entry itself; null when there is none.
    const zorvic::Sound* Sound(SoundsEnum sound) const;
    // Adds, in enum order, an entry without a clip for every name not listed yet.
    void Build();

    // Every effect voiced by the engine's synthesised recipes.
    static SoundSetting Standard();
};

}  // namespace zorvic
