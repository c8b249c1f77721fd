#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// A player: plays one clip at a time on a mixer channel of its own, so any
// number of sources sound together.
//
// Without an audio device it plays silently on a real-time timer: IsPlaying
// is true for the clip's duration (until Stop for a loop), as it would be
// with sound.
class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    std::shared_ptr<const AudioClip> clip;

    float volume() const { return volume_; }
    // In [0, 1]; applies to what is playing too.
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    // Keeps playing without being heard, like turning the volume down.
    void SetMute(bool mute);
    // Takes effect at the next Play.
    bool loop = false;

    // Starts the clip from its beginning. Does nothing without a clip, or
    // while the source is disabled or its object inactive.
    void Play();
    void Stop();
    bool IsPlaying() const;

    // The volume this source is heard at in [0, 1]: 0 when muted.
    float OutputVolume() const;

    void OnDisable() override;

private:
    static double SilentNow();
    bool EnsureChannel();
    // A channel of the device that is open now.
    bool HasLiveChannel() const;
    void ApplyVolume() const;

    float volume_ = 1.0f;
    bool mute_ = false;
    int channel_ = -1;
    int channelGeneration_ = 0;
    // Held while its chunk plays, even if `clip` is replaced meanwhile.
    std::shared_ptr<const AudioClip> playing_;
    bool silent_ = false;
    bool silentLoop_ = false;
    double silentEnd_ = 0;  // seconds of SilentNow
};

}  // namespace engine
