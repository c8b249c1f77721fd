#include "engine/audio/AudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "engine/audio/AudioMixer.h"

namespace engine {

AudioSource::~AudioSource() {
    if (HasLiveChannel()) AudioMixer::ReleaseChannel(channel_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

bool AudioSource::EnsureChannel() {
    if (!AudioMixer::Open()) return false;
    if (channel_ < 0 || channelGeneration_ != AudioMixer::Generation()) {
        channel_ = AudioMixer::AcquireChannel();
        channelGeneration_ = AudioMixer::Generation();
    }
    return channel_ >= 0;
}

bool AudioSource::HasLiveChannel() const {
    return channel_ >= 0 && channelGeneration_ == AudioMixer::Generation() && AudioMixer::IsOpen();
}

void AudioSource::ApplyVolume() const {
    if (HasLiveChannel())
        Mix_Volume(channel_, mute_ ? 0 : static_cast<int>(volume_ * MIX_MAX_VOLUME + 0.5f));
}

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    Stop();
    Mix_Chunk* chunk = EnsureChannel() ? clip->Chunk() : nullptr;
    if (chunk) {
        ApplyVolume();
        if (Mix_PlayChannel(channel_, chunk, loop ? -1 : 0) == channel_) {
            playing_ = clip;
            return;
        }
    }
    // No device, or the mixer refused: play silently for the clip's length.
    silent_ = true;
    silentLoop_ = loop;
    silentEnd_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(clip->duration()));
}

void AudioSource::Stop() {
    silent_ = false;
    if (playing_ && HasLiveChannel()) Mix_HaltChannel(channel_);
    playing_ = nullptr;
}

bool AudioSource::IsPlaying() const {
    if (silent_) return silentLoop_ || Clock::now() < silentEnd_;
    return playing_ && HasLiveChannel() && Mix_Playing(channel_) != 0;
}

float AudioSource::OutputVolume() const {
    if (!HasLiveChannel()) return mute_ ? 0.0f : volume_;
    return AudioMixer::ChannelVolume(channel_);
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
