#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AudioFixture.h"
#include "engine/core/Log.h"

namespace engine::testing {
namespace {

// The fixture holds the device, so its thread mixes nothing and the test
// mixes by hand: what comes out depends on the samples alone.
using AudioMixerTest = AudioFixture;

std::shared_ptr<AudioClip> Clip(std::vector<int16_t> samples) {
    return std::make_shared<AudioClip>("clip", std::move(samples));
}

std::vector<int16_t> MixFrames(int frames) {
    // Two values per frame, left and right. The filler of 123 shows that Mix overwrites the
    // buffer: with nothing playing the result must be zeros, not leftovers.
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 123);
    AudioMixer::Mix(out.data(), frames);
    return out;
}

TEST_F(AudioMixerTest, ChannelsAddAtTheirVolumeOnBothSidesAndClipAtTheLimits) {
    ASSERT_TRUE(AudioMixer::IsOpen());
    const int a = AudioMixer::AcquireChannel();
    const int b = AudioMixer::AcquireChannel();
    ASSERT_TRUE(AudioMixer::Play(a, Clip({1000, -2000, 30000, -30000}), false));
    ASSERT_TRUE(AudioMixer::Play(b, Clip({1000, 1000, 30000, -30000}), false));
    // Channel b now counts half, so the frames come to 1000 + 500 = 1500 and -2000 + 500 = -1500.
    // The last two reach 45000 and -45000, which must stop at the 16-bit limits rather than wrap
    // round.
    AudioMixer::SetChannelVolume(b, AudioMixer::kMaxVolume / 2);
    EXPECT_EQ(MixFrames(4), (std::vector<int16_t>{1500, 1500, -1500, -1500, 32767, 32767, -32768, -32768}));
    AudioMixer::ReleaseChannel(a);
    AudioMixer::ReleaseChannel(b);
}

TEST_F(AudioMixerTest, ASoundEndsWithItsLastSampleAndALoopStartsOver) {
    const int once = AudioMixer::AcquireChannel();
    const int loop = AudioMixer::AcquireChannel();
    AudioMixer::Play(once, Clip({10, 20, 30}), false);
    AudioMixer::Play(loop, Clip({1, 2}), true);
    EXPECT_EQ(AudioMixer::PlayingCount(), 2);
    // The loop supplies 1, 2, 1 under the single sound's 10, 20, 30. It wraps in the middle of a
    // buffer without a gap, and the next buffer goes on from its second sample: 2, 1, 2.
    EXPECT_EQ(MixFrames(3), (std::vector<int16_t>{11, 11, 22, 22, 31, 31}));
    // Ended with the buffer that held its last sample, not one later.
    EXPECT_FALSE(AudioMixer::IsPlaying(once));
    EXPECT_TRUE(AudioMixer::IsPlaying(loop));
    EXPECT_EQ(MixFrames(3), (std::vector<int16_t>{2, 2, 1, 1, 2, 2}));
    AudioMixer::Halt(loop);
    EXPECT_EQ(AudioMixer::PlayingCount(), 0);
    EXPECT_EQ(MixFrames(2), (std::vector<int16_t>{0, 0, 0, 0}));
    AudioMixer::ReleaseChannel(once);
    AudioMixer::ReleaseChannel(loop);
}

TEST_F(AudioMixerTest, PlayingAgainRestartsAndABadChannelIsRefused) {
    const int c = AudioMixer::AcquireChannel();
    AudioMixer::Play(c, Clip({5, 6, 7}), false);
    // Moves past 5 and 6, so a Play that merely continued would give 7 next.
    MixFrames(2);
    AudioMixer::Play(c, Clip({5, 6, 7}), false);
    EXPECT_EQ(MixFrames(1), (std::vector<int16_t>{5, 5}));
    EXPECT_FALSE(AudioMixer::Play(-1, Clip({1}), false));
    // Channels count from zero, so the count itself is the first index out of range.
    EXPECT_FALSE(AudioMixer::Play(AudioMixer::ChannelCount(), Clip({1}), false));
    // An empty clip has nothing to play.
    AudioMixer::Play(c, Clip({}), false);
    EXPECT_FALSE(AudioMixer::IsPlaying(c));
    AudioMixer::ReleaseChannel(c);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Opening sound on a machine without a sound card, through ALSA as a desktop
// without a sound server does: one line of ours, none of ALSA's own.
TEST(AudioMixerDeviceTest, WithoutASoundCardOneLineSaysSoundIsOff) {
    if (access("/dev/snd", F_OK) == 0) GTEST_SKIP() << "this machine has a sound device";
    AudioMixer::Close();
    const char* before = std::getenv("SDL_AUDIODRIVER");
    const std::string previous = before ? before : "";
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    Log::SetQuiet(false);
    ::testing::internal::CaptureStderr();
    const bool opened = AudioMixer::Open();
    const std::string printed = ::testing::internal::GetCapturedStderr();
    AudioMixer::Close();
    if (before) setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    if (opened) GTEST_SKIP() << "ALSA opened a device";
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_NE(printed.find("Sound is off"), std::string::npos) << printed;
}

}  // namespace
}  // namespace engine::testing
