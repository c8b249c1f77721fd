#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Clock.h"

namespace engine::testing {

// Sound through SDL's dummy driver, which plays in real time without
// hardware. The mixer is held: a sound plays until stopped, however slowly
// the test runs; a test about time passing lets it go.
class AudioFixture : public ::testing::Test {
protected:
    AudioFixture() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        AudioMixer::Open();
        AudioMixer::Hold(true);
    }
    ~AudioFixture() override {
        AudioMixer::Hold(false);
        Clock::UseSystemClock();
    }

    AudioSource* Player(std::shared_ptr<const AudioClip> clip) {
        auto* source = scene.CreateObject("player")->AddComponent<AudioSource>();
        source->clip = std::move(clip);
        return source;
    }

    // A plain tone of the given length.
    static std::shared_ptr<AudioClip> Beep(float seconds) {
        SynthSpec spec;
        SynthSpec::Tone tone;
        tone.duration = seconds;
        tone.envelope = {0.005f, 0.0f, 1.0f, 0.0f};
        spec.tones = {tone};
        return AudioClip::Synth(spec, "beep");
    }

    // Waits for the condition; the deadline only bounds a failure.
    static bool WaitFor(const std::function<bool()>& condition, double seconds = 5.0) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    static double SecondsSince(std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    Scene scene;
};

}  // namespace engine::testing
