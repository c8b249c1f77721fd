#include "engine/audio/AudioMixer.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr int kOutputChannels = 2;
// Small enough that a tap sounds at once, large enough not to crackle.
constexpr int kBufferFrames = 1024;

struct Channel {
    std::shared_ptr<const AudioClip> clip;
    // Index of the next sample to mix, counted in mono samples.
    size_t position = 0;
    int volume = AudioMixer::kMaxVolume;
    bool loop = false;
    bool playing = false;
};

struct MixerState {
    SDL_AudioDeviceID device = 0;
    bool open = false;
    // Makes Open give up at once after a failure, until Close clears it.
    bool failed = false;
    bool held = false;
    int generation = 0;
    int nextChannel = 0;
    // Released numbers below nextChannel, handed out again before a new number is used.
    std::vector<int> freeChannels;
    // Read by the device's thread: changed only under the device lock.
    std::vector<Channel> channels;
    // Scratch for Mix, kept between calls so that its memory is reused.
    std::vector<int32_t> sum;
};

// Never destroyed: the device's thread may still mix while the process
// exits, after static destructors have run.
MixerState& State() {
    static MixerState* state = new MixerState;
    return *state;
}

// Holds the device's thread off the channels for a scope.
class Locked {
public:
    // The device is remembered here so that the destructor unlocks the same one. With no device
    // open it is 0 and nothing is locked.
    Locked() : device_(State().device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~Locked() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    SDL_AudioDeviceID device_;
};

// Runs on the device's thread with the device locked.
void Callback(void*, Uint8* stream, int bytes) {
    if (State().held) {
        std::memset(stream, 0, static_cast<size_t>(bytes));
        return;
    }
    // A stereo frame is 4 bytes, so a buffer of 4096 bytes asks for 1024 frames.
    AudioMixer::Mix(reinterpret_cast<int16_t*>(stream), bytes / static_cast<int>(sizeof(int16_t) * kOutputChannels));
}

// ALSA writes its own diagnostics to stderr (eight lines when there is no
// sound card) on top of the error SDL hands us: the game says it in one line.
void IgnoreAlsaDiagnostic(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsaDiagnostics() {
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "alsa") != 0) return;
    // SDL has the library loaded by now; only its error handler is changed.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) return;
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(ErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaDiagnostic);
    dlclose(alsa);
}

Channel* Find(int channel) {
    MixerState& s = State();
    // The pointer goes into the vector, so it must not be kept across an AcquireChannel, which may
    // move the channels.
    if (!s.open || channel < 0 || channel >= static_cast<int>(s.channels.size())) return nullptr;
    return &s.channels[static_cast<size_t>(channel)];
}
}  // namespace

bool AudioMixer::Open() {
    MixerState& s = State();
    if (s.open || s.failed) return s.open;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        s.failed = true;
        Log::Warning(std::string("Sound is off: no sound driver could be started (") + SDL_GetError() + ")");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = AudioClip::kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = kOutputChannels;
    want.samples = kBufferFrames;
    want.callback = Callback;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our format to the device's.
    SilenceAlsaDiagnostics();
    s.device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (s.device == 0) {
        s.failed = true;
        Log::Warning(std::string("Sound is off: no sound device could be opened (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    {
        Locked lock;
        s.channels.assign(kInitialChannels, Channel{});
    }
    s.open = true;
    ++s.generation;
    s.nextChannel = 0;
    s.freeChannels.clear();
    SDL_PauseAudioDevice(s.device, 0);
    return true;
}

bool AudioMixer::IsOpen() { return State().open; }

void AudioMixer::Close() {
    MixerState& s = State();
    if (s.open) {
        // Closing comes first because it ends the callbacks; after it the channels can be cleared
        // without a lock.
        SDL_CloseAudioDevice(s.device);
        s.device = 0;
        s.channels.clear();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.open = false;
    // Lets the next Open try again, even when no device was ever opened.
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
    // Doubling keeps reallocations rare as the players grow.
    if (channel >= static_cast<int>(s.channels.size())) {
        Locked lock;
        // Resizing moves the channels in memory, so the device's thread must be kept out. Channel
        // number 8 is the first to need it, taking the table from 8 to 16.
        s.channels.resize(s.channels.size() * 2);
    }
    return channel;
}

void AudioMixer::ReleaseChannel(int channel) {
    MixerState& s = State();
    if (!Find(channel)) return;
    {
        Locked lock;
        s.channels[static_cast<size_t>(channel)] = Channel{};
    }
    // Nothing checks for a number already in the list: releasing a channel twice would hand it to
    // two owners.
    s.freeChannels.push_back(channel);
}

int AudioMixer::ChannelCount() { return State().open ? static_cast<int>(State().channels.size()) : 0; }

float AudioMixer::ChannelVolume(int channel) {
    const Channel* c = Find(channel);
    return c ? static_cast<float>(c->volume) / kMaxVolume : 0.0f;
}

void AudioMixer::SetChannelVolume(int channel, int volume) {
    Channel* c = Find(channel);
    if (!c) return;
    Locked lock;
    // Applies to the clip already playing, from the next buffer that is mixed.
    c->volume = std::clamp(volume, 0, kMaxVolume);
}

bool AudioMixer::Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop) {
    Channel* c = Find(channel);
    if (!c || !clip) return false;
    // The clip that played here goes after the lock, not on the device's thread.
    std::shared_ptr<const AudioClip> previous;
    {
        Locked lock;
        previous = std::exchange(c->clip, std::move(clip));
        c->position = 0;
        c->loop = loop;
        // An empty clip is accepted but never marked as playing. Mix relies on this: looping over
        // no samples would read past the end.
        c->playing = !c->clip->samples().empty();
    }
    return true;
}

void AudioMixer::Halt(int channel) {
    Channel* c = Find(channel);
    if (!c) return;
    // Declared before the lock, so it is destroyed after the unlock and a last reference is not
    // freed while the device waits.
    std::shared_ptr<const AudioClip> previous;
    Locked lock;
    c->playing = false;
    previous = std::move(c->clip);
}

bool AudioMixer::IsPlaying(int channel) {
    const Channel* c = Find(channel);
    if (!c) return false;
    Locked lock;
    return c->playing;
}

int AudioMixer::PlayingCount() {
    if (!State().open) return 0;
    Locked lock;
    int count = 0;
    for (const Channel& c : State().channels) count += c.playing ? 1 : 0;
    return count;
}

void AudioMixer::Hold(bool held) {
    Locked lock;
    State().held = held;
}

bool AudioMixer::IsHeld() { return State().held; }

void AudioMixer::Mix(int16_t* out, int frames) {
    MixerState& s = State();
    std::memset(out, 0, static_cast<size_t>(frames) * kOutputChannels * sizeof(int16_t));
    if (frames <= 0) return;
    // Summed in 32 bits so that loud channels can exceed the 16-bit range until the final clamp.
    s.sum.assign(static_cast<size_t>(frames), 0);
    bool any = false;
    for (Channel& c : s.channels) {
        if (!c.playing) continue;
        const std::vector<int16_t>& samples = c.clip->samples();
        for (int i = 0; i < frames; ++i) {
            if (c.position >= samples.size()) {
                if (!c.loop) {
                    c.playing = false;
                    break;
                }
                // A loop wraps inside the buffer, leaving no gap between its end and its start.
                c.position = 0;
            }
            // Volume 128 leaves a sample unchanged; at 64 a sample of 1000 adds 500.
            s.sum[static_cast<size_t>(i)] += samples[c.position++] * c.volume / kMaxVolume;
        }
        // A sound that ends exactly with the buffer ends now, not a buffer later.
        if (c.playing && !c.loop && c.position >= samples.size()) c.playing = false;
        any = true;
    }
    if (!any) return;
    for (int i = 0; i < frames; ++i) {
        // Two channels at 20000 sum to 40000, which is clipped to 32767 rather than wrapping to a
        // negative value.
        const auto v = static_cast<int16_t>(std::clamp<int32_t>(s.sum[static_cast<size_t>(i)], INT16_MIN, INT16_MAX));
        out[2 * i] = v;
        out[2 * i + 1] = v;
    }
}

}  // namespace engine
