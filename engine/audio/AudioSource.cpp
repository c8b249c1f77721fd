/*
 * Plays a clip on a mixer channel, or keeps time without sound when the mixer cannot. Play first
 * stops what was running, then takes one of the two routes, and IsPlaying answers from the route
 * taken. The channel is acquired at the first Play that finds a device and kept until destruction
 * or until the device is reopened.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/AudioMixer.h"
#include "engine/platform/Clock.h"

namespace engine {

AudioSource::~AudioSource() {
    // A number from an older device is dropped, since it may now belong to another source.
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
    // Reopening the device changes the generation, so the source takes a new channel here.
    if (channel_ < 0 || channelGeneration_ != AudioMixer::Generation()) {
        channel_ = AudioMixer::AcquireChannel();
        channelGeneration_ = AudioMixer::Generation();
    }
    return channel_ >= 0;
}

bool AudioSource::HasLiveChannel() const {
    // IsOpen is needed as well: Close leaves the generation unchanged.
    return channel_ >= 0 && channelGeneration_ == AudioMixer::Generation() && AudioMixer::IsOpen();
}

void AudioSource::ApplyVolume() const {
    // Rounds to the nearest mixer step: 0.3 gives 38.9 after adding a half, so 38 of 128.
    if (HasLiveChannel())
        AudioMixer::SetChannelVolume(channel_, mute_ ? 0 : static_cast<int>(volume_ * AudioMixer::kMaxVolume + 0.5f));
}

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    Stop();
    if (EnsureChannel()) {
        // A newly acquired channel is at full volume, so ours is set before any sound starts.
        ApplyVolume();
        if (AudioMixer::Play(channel_, clip, loop)) {
            playing_ = clip;
            return;
        }
    }
    // No device, or the mixer refused: play silently for the clip's length.
    silent_ = true;
    silentLoop_ = loop;
    silentEnd_ = SilentNow() + clip->duration();
}

// Seconds on the test clock when one runs, so a silent sound ends as the
// game's time moves; otherwise on the monotonic clock.
double AudioSource::SilentNow() {
    if (Clock::IsTestClock()) return static_cast<double>(Clock::UnixMs()) / 1000.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void AudioSource::Stop() {
    silent_ = false;
    if (playing_ && HasLiveChannel()) AudioMixer::Halt(channel_);
    playing_ = nullptr;
}

bool AudioSource::IsPlaying() const {
    // A held mixer never finishes a clip, so a silent one does not end either.
    if (silent_) return silentLoop_ || AudioMixer::IsHeld() || SilentNow() < silentEnd_;
    return playing_ && HasLiveChannel() && AudioMixer::IsPlaying(channel_);
}

float AudioSource::OutputVolume() const {
    if (!HasLiveChannel()) return mute_ ? 0.0f : volume_;
    // Read back in mixer steps: a volume of 0.3 is reported as 38/128, about 0.297.
    return AudioMixer::ChannelVolume(channel_);
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
