#include "engine/audio/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// Small enough that a tap sounds at once, large enough not to crackle.
constexpr int kBufferFrames = 1024;

struct MixerState {
    bool open = false;
    bool failed = false;
    bool held = false;
    int generation = 0;
    int nextChannel = 0;
    std::vector<int> freeChannels;
};

MixerState& State() {
    static MixerState state;
    return state;
}
}  // namespace

bool AudioMixer::Open() {
    MixerState& s = State();
    if (s.open || s.failed) return s.open;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        s.failed = true;
        Log::Warning(std::string("Audio off, no audio driver: ") + SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) != 0) {
        s.failed = true;
        Log::Warning(std::string("Audio off, no audio device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kInitialChannels);
    s.open = true;
    ++s.generation;
    s.nextChannel = 0;
    s.freeChannels.clear();
    return true;
}

bool AudioMixer::IsOpen() { return State().open; }

void AudioMixer::Close() {
    MixerState& s = State();
    if (s.open) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.open = false;
    s.failed = false;
}

int AudioMixer::Generation() { return State().generation; }

int AudioMixer::AcquireChannel() {
    MixerState& s = State();
    if (!Open()) return -1;
    if (!s.freeChannels.empty()) {
        int channel = s.freeChannels.back();
        s.freeChannels.pop_back();
        return channel;
    }
    int channel = s.nextChannel++;
    int allocated = Mix_AllocateChannels(-1);
    // Doubling keeps reallocations rare as the players grow.
    if (channel >= allocated) Mix_AllocateChannels(allocated * 2);
    return channel;
}

void AudioMixer::ReleaseChannel(int channel) {
    MixerState& s = State();
    if (!s.open || channel < 0) return;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MIX_MAX_VOLUME);
    s.freeChannels.push_back(channel);
}

int AudioMixer::ChannelCount() { return State().open ? Mix_AllocateChannels(-1) : 0; }

float AudioMixer::ChannelVolume(int channel) {
    if (!State().open || channel < 0) return 0.0f;
    return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

}  // namespace engine

namespace engine {

void AudioMixer::Hold(bool held) {
    MixerState& s = State();
    s.held = held;
    if (!s.open) return;
    // A paused channel still counts as playing; sources pause the ones they
    // start while held.
    if (held) {
        Mix_Pause(-1);
    } else {
        Mix_Resume(-1);
    }
}

bool AudioMixer::IsHeld() { return State().held; }

}  // namespace engine
