#pragma once
#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// The sound device and its mixing channels, one channel per AudioSource.
// Clips are mono 16-bit at the clip rate; each channel adds its clip at its
// volume, and SDL converts the sum to whatever the device plays.
//
// The device is opened on first use. Without one (no sound card, a
// headless machine without SDL_AUDIODRIVER=dummy) everything still works
// silently: sources then pretend to play for their clip's duration, so game
// logic that waits for a sound to end never hangs.
class AudioMixer {
public:
    static constexpr int kInitialChannels = 8;
    // Channel volumes go in these steps, 0 to kMaxVolume.
    static constexpr int kMaxVolume = 128;

    // Opens the device once; true when sound is really mixed. A failure is
    // remembered and not retried until Close.
    static bool Open();
    static bool IsOpen();
    // Closes the device; the next Open tries again. Sources pick up the new
    // device by themselves.
    static void Close();
    // Counts successful openings; what was built for an older device is stale.
    static int Generation();

    // A channel of its own for a source, growing the mixer when all are
    // taken; -1 when no device is open.
    static int AcquireChannel();
    static void ReleaseChannel(int channel);
    static int ChannelCount();
    // The channel's volume in [0, 1] as the mixer applies it.
    static float ChannelVolume(int channel);
    static void SetChannelVolume(int channel, int volume);

    // Starts the clip from its beginning on the channel, replacing what
    // played there; false without a device or such a channel.
    static bool Play(int channel, std::shared_ptr<const AudioClip> clip, bool loop);
    static void Halt(int channel);
    // True from Play until the clip's end (never, for a loop) or Halt.
    static bool IsPlaying(int channel);
    // Channels playing now.
    static int PlayingCount();

    // Holds the device still: nothing is mixed, so a started sound stays
    // playing until stopped, whatever time passes. Tests hold it so that
    // what plays does not depend on how fast the machine runs them.
    static void Hold(bool held);
    static bool IsHeld();

    // Writes the next `frames` stereo frames of what the channels play and
    // moves them on: the device's callback does this unless held, so a test
    // that holds the device can mix by hand.
    static void Mix(int16_t* out, int frames);
};

}  // namespace engine
