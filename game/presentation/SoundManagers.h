#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "game/presentation/PoolSetting.h"
#include "game/presentation/SoundSetting.h"
#include "game/presentation/SoundsEnum.h"
#include "game/common/Singleton.h"

namespace zorvic {

// Plays effects by name, each on the first free audio player; when all are
// busy a new player comes from the audio-player pool, so sounds overlap.
// The set of players only grows.
class SoundManagers : public Singleton<SoundManagers> {
public:
    // Set from the sound toggle of the settings; nothing plays while true.
    bool Mute = false;
    // Authored with the scene.
    SoundSetting _setting;

    SoundSetting& Setting() { return _setting; }

    void Launch(SoundsEnum sound);
    // Launch on the scene's sound manager; nothing when there is none (tests).
    static void Play(SoundsEnum sound);

    const std::vector<engine::Handle<engine::AudioSource>>& SourcesPool() const { return _sourcesPool; }

    // The audio-player pool's template: an object with an AudioSource.
    static PoolSetting::Template PlayerTemplate();

private:
    engine::AudioSource* FreePlayer();
    engine::AudioSource* NewPlayer();

    std::vector<engine::Handle<engine::AudioSource>> _sourcesPool;
};

}  // namespace zorvic
