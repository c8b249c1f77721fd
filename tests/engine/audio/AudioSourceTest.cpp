/*
 * Checks how an AudioSource starts, stops and reports its sound, using generated beeps on the
 * dummy driver. The fixture holds the mixer, so a started sound stays playing unless a test lets
 * time run with Hold(false). The last test also takes the device away, where the length of a sound
 * is measured on the game's clock, and then brings it back for the same source.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "AudioFixture.h"

namespace engine::testing {
namespace {

using AudioSourceTest = AudioFixture;

TEST_F(AudioSourceTest, PlaysForTheClipsDuration) {
    ASSERT_TRUE(AudioMixer::IsOpen());
    AudioSource* player = Player(Beep(0.3f));
    EXPECT_FALSE(player->IsPlaying());
    // The device mixes in real time here: the sound ends by itself.
    AudioMixer::Hold(false);
    // Taken before Play, so the measured time covers the whole sound.
    auto start = std::chrono::steady_clock::now();
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    ASSERT_TRUE(WaitFor([&] { return !player->IsPlaying(); }));
    // Only an early end can fail this: a slow machine makes the measured time longer, and the
    // bound leaves 0.1 s of slack under the 0.3 s clip.
    EXPECT_GT(SecondsSince(start), 0.2);
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
    AudioSource* player = Player(Beep(0.05f));
    player->loop = true;
    AudioMixer::Hold(false);
    player->Play();
    // Here the timeout is the expected result. The wait is six times the clip's length, so a
    // source that did not loop would have ended well within it.
    EXPECT_FALSE(WaitFor([&] { return !player->IsPlaying(); }, 0.3));
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(AudioSourceTest, DisablingStopsAndRefusesToPlay) {
    AudioSource* player = Player(Beep(1.0f));
    player->Play();
    // Deactivating the object is enough to silence its source, and a later Play is ignored while
    // the object stays inactive.
    player->gameObject()->SetActive(false);
    EXPECT_FALSE(player->IsPlaying());
    player->Play();
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(AudioSourceTest, PlayersGrowBeyondTheFirstChannels) {
    auto clip = Beep(1.0f);
    std::vector<AudioSource*> players;
    // One more than twice the initial number, so doubling the channels once would not be enough.
    // The mixer is held, so no early player can end and free its channel for a later one.
    for (int i = 0; i < AudioMixer::kInitialChannels * 2 + 1; ++i) {
        players.push_back(Player(clip));
        players.back()->Play();
    }
    EXPECT_GE(AudioMixer::ChannelCount(), static_cast<int>(players.size()));
    for (AudioSource* p : players) EXPECT_TRUE(p->IsPlaying());
    // Stopping one leaves the others sounding.
    players[0]->Stop();
    EXPECT_FALSE(players[0]->IsPlaying());
    EXPECT_TRUE(players.back()->IsPlaying());
}

TEST_F(AudioSourceTest, MutedPlayerKeepsPlayingUnheard) {
    AudioSource* player = Player(Beep(1.0f));
    player->SetVolume(0.5f);
    player->SetMute(true);
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    // Mute brings the output to zero without touching the set volume, which is why 0.5 is back
    // after unmuting.
    EXPECT_EQ(player->OutputVolume(), 0.0f);
    player->SetMute(false);
    EXPECT_NEAR(player->OutputVolume(), 0.5f, 0.01f);
}

TEST_F(AudioSourceTest, ReplacingTheClipWhilePlayingKeepsTheSoundAlive) {
    AudioSource* player = Player(Beep(0.5f));
    player->Play();
    // The source drops its reference to the clip being played, and the test keeps none either. The
    // playing sound must therefore own its samples, and it goes on with the old clip.
    player->clip = Beep(0.1f);
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(AudioSourceTest, WithoutADeviceItPlaysSilentlyForTheDuration) {
    AudioSource* player = Player(Beep(0.2f));
    player->Play();
    AudioMixer::Close();
    const char* before = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    std::string saved = before ? before : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(AudioMixer::Open());
    // The sound of the closed device is gone.
    EXPECT_FALSE(player->IsPlaying());

    // Without a device the sound lasts its clip's length on the game's clock.
    AudioMixer::Hold(false);
    // The test clock has to be in place before Play, so that start and end are measured on the
    // same clock. The 0.2 s clip is still playing at 0.15 s and over at 0.25 s.
    Clock::UseTestClock(0);
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    Clock::Advance(0.15);
    EXPECT_TRUE(player->IsPlaying());
    Clock::Advance(0.1);
    EXPECT_FALSE(player->IsPlaying());

    // The driver's name is put back before the device is opened again, since opening is what reads
    // it.
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    AudioMixer::Close();
    // A new device serves the same player again.
    EXPECT_TRUE(AudioMixer::Open());
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
}

}  // namespace
}  // namespace engine::testing
