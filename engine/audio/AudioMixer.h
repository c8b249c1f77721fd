#pragma once

namespace engine {

// The sound device and its mixing channels, one channel per AudioSource.
//
// The device is opened on first use. Without one (no sound card, a
// headless machine without SDL_AUDIODRIVER=dummy) everything still works
// silently: sources then pretend to play for their clip's duration, so game
// logic that waits for a sound to end never hangs.
class AudioMixer {
public:
    static constexpr int kInitialChannels = 8;

    // Opens the device once; true when sound is really mixed. A failure is
    // remembered and not retried until Close.
    static bool Open();
    static bool IsOpen();
    // Closes the device; the next Open tries again. Sources and clips pick
    // up the new device by themselves.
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

    // Holds the device still: nothing is mixed, so a started sound stays
    // playing until stopped, whatever time passes. Tests hold it so that
    // what plays does not depend on how fast the machine runs them.
    static void Hold(bool held);
    static bool IsHeld();
};

}  // namespace engine
