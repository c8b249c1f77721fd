#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/Synthesizer.h"

namespace engine::testing {
namespace {

SynthSpec::Tone ToneAt(float start, float duration, float release) {
    SynthSpec::Tone t;
    t.start = start;
    t.duration = duration;
    t.envelope.release = release;
    return t;
}

TEST(SynthesizerTest, RendersUntilTheLastReleaseEnds) {
    struct Case {
        std::vector<SynthSpec::Tone> tones;
        size_t samples;
    };
    const Case cases[] = {
        {{}, 0},
        {{ToneAt(0, 0.1f, 0)}, 4410},
        {{ToneAt(0.1f, 0.2f, 0.05f)}, 15435},
        // The longest tone sets the length, wherever it starts.
        {{ToneAt(0.5f, 0.5f, 0.0f), ToneAt(0, 0.2f, 0.1f)}, 44100},
    };
    for (const Case& c : cases) {
        SynthSpec spec;
        spec.tones = c.tones;
        SCOPED_TRACE(spec.Length());
        EXPECT_EQ(Synthesizer::Render(spec).size(), c.samples);
        EXPECT_EQ(AudioClip::Synth(spec)->samples().size(), c.samples);
    }
}

TEST(SynthesizerTest, ToneSoundsOnlyWithinItsTime) {
    SynthSpec spec;
    spec.tones = {ToneAt(0.1f, 0.1f, 0.0f), ToneAt(0.5f, 0.01f, 0.0f)};
    std::vector<int16_t> s = Synthesizer::Render(spec);
    auto peak = [&s](float from, float to) {
        int p = 0;
        for (size_t i = static_cast<size_t>(from * 44100); i < static_cast<size_t>(to * 44100); ++i)
            p = std::max(p, std::abs(static_cast<int>(s[i])));
        return p;
    };
    EXPECT_EQ(peak(0.0f, 0.099f), 0);
    EXPECT_GT(peak(0.1f, 0.2f), 3000);
    EXPECT_EQ(peak(0.201f, 0.499f), 0);
}

TEST(SoundBankTest, EveryRecipeIsADistinctCleanShortSound) {
    ASSERT_EQ(SoundBank::Names().size(), 24u);
    std::set<std::vector<int16_t>> distinct;
    for (const std::string& name : SoundBank::Names()) {
        SCOPED_TRACE(name);
        auto clip = SoundBank::Get(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(SoundBank::Get(name), clip);
        EXPECT_GT(clip->duration(), 0.02);
        EXPECT_LT(clip->duration(), 1.5);
        const auto& s = clip->samples();
        int peak = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        // Audible, short of full scale, and no click at either end.
        EXPECT_GT(peak, 3000);
        EXPECT_LT(peak, 32000);
        EXPECT_LT(std::abs(static_cast<int>(s.front())), 500);
        EXPECT_LT(std::abs(static_cast<int>(s.back())), 500);
        distinct.insert(s);
    }
    EXPECT_EQ(distinct.size(), SoundBank::Names().size());
    EXPECT_FALSE(SoundBank::Get("no_such_sound"));
}

TEST(AudioClipTest, WavRoundTripKeepsTheSamples) {
    auto clip = SoundBank::Get("coin");
    auto path = std::filesystem::temp_directory_path() / "zorvic_audioclip_test.wav";
    {
        std::vector<uint8_t> wav = clip->ToWav();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), wav.size());
    }
    auto loaded = AudioClip::Load(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->samples(), clip->samples());
}

TEST(AudioClipTest, UnreadableFileGivesNoClip) {
    auto path = std::filesystem::temp_directory_path() / "zorvic_audioclip_bad.wav";
    std::ofstream(path) << "not a wave file";
    EXPECT_FALSE(AudioClip::Load(path.string()));
    std::filesystem::remove(path);
    EXPECT_FALSE(AudioClip::Load("/no/such/file.wav"));
}

}  // namespace
}  // namespace engine::testing
