/*
 * Checks synthesised sound from the recipe to the stored clip. SynthSpec values go through
 * Synthesizer::Render, and the samples are compared with known lengths, with silence where no tone
 * plays, and with RenderDirectly, a slower double-precision renderer kept here as the reference.
 * The SoundBank tests then compare its clips, whether cached in memory, read back from disk or
 * warmed ahead, with a fresh render of the same recipe. SoundBank is used through static calls, so
 * clips fetched by one test may already be there for the next one in the same process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/Synthesizer.h"

namespace engine::testing {
namespace {

// Sets only the timing; the wave, frequency, gain and other envelope fields keep their defaults.
// The release follows the duration, so the tone ends at start + duration + release.
SynthSpec::Tone ToneAt(float start, float duration, float release) {
    SynthSpec::Tone t;
    t.start = start;
    t.duration = duration;
    t.envelope.release = release;
    return t;
}

// Length is the latest tone end times 44100: 0.1 + 0.2 + 0.05 = 0.35 s gives 15435 samples. In the
// last case the ends are 1.0 s and 0.3 s, so 1.0 s wins. No tones give an empty buffer, not an
// error.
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
    // The second tone also stretches the buffer to 0.51 s. With the first alone it would end at
    // 0.2 s, and the peak call up to 0.499 s would read past the end.
    spec.tones = {ToneAt(0.1f, 0.1f, 0.0f), ToneAt(0.5f, 0.01f, 0.0f)};
    std::vector<int16_t> s = Synthesizer::Render(spec);
    auto peak = [&s](float from, float to) {
        int p = 0;
        for (size_t i = static_cast<size_t>(from * 44100); i < static_cast<size_t>(to * 44100); ++i)
            p = std::max(p, std::abs(static_cast<int>(s[i])));
        return p;
    };
    // The silent windows stop 1 ms short of a tone's edge, about 44 samples, so rounding of the
    // float times cannot pull a sounding sample in.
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
        // Compares pointers, not samples: a second Get must hand out the same clip object.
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
        // The set compares whole sample vectors, so two names with identical sound collapse into
        // one entry and the size check below fails.
        distinct.insert(s);
    }
    EXPECT_EQ(distinct.size(), SoundBank::Names().size());
    EXPECT_FALSE(SoundBank::Get("no_such_sound"));
}

// The closed forms the recurrences stand for, evaluated afresh at every sample.
std::vector<int16_t> RenderDirectly(const SynthSpec& spec) {
    const double kTwoPi = 6.283185307179586, dt = 1.0 / 44100;
    std::vector<double> mix(Synthesizer::SampleCount(spec), 0.0);
    for (const SynthSpec::Tone& tone : spec.tones) {
        const SynthSpec::Envelope& e = tone.envelope;
        // Level while the tone is held: a linear rise to 1 over the attack, then an exponential
        // fall towards sustain. After one decay time exp(-5), about 0.7 %, of the drop is left:
        // sustain 0.5 gives about 0.503. A zero attack skips the division, and a zero decay goes
        // straight to sustain.
        auto held = [&e](double s) {
            if (s < e.attack) return s / e.attack;
            double d = e.decay > 0 ? std::exp(-5.0 * (s - e.attack) / e.decay) : 0.0;
            return e.sustain + (1.0 - e.sustain) * d;
        };
        // Moves by equal ratios, so a pitch glide sounds even: from 400 to 100, halfway gives 400
        // * 0.25^0.5 = 200. An end value of zero or less means no glide.
        auto glide = [](double a, double b, double u) { return (b > 0 && a > 0) ? a * std::pow(b / a, u) : a; };
        // At least one sample long, so that u = t / span never divides by zero.
        const double span = std::max(static_cast<double>(tone.start + tone.duration + e.release - tone.start), dt);
        const size_t first = static_cast<size_t>(std::lround(static_cast<double>(tone.start) * 44100));
        double phase = 0, filtered = 0;
        // The xorshift below maps zero to zero for ever, so a zero seed has to become something
        // else.
        uint32_t noise = tone.seed ? tone.seed : 1;
        // The 1e-9 absorbs rounding in the division: 4410.0000000001 steps count as 4410 samples,
        // not 4411. The test against mix.size() also keeps a start rounded upwards from writing
        // past the buffer.
        for (size_t k = 0; first + k < mix.size() && k < static_cast<size_t>(std::ceil(span / dt - 1e-9)); ++k) {
            const double t = k * dt, u = t / span;
            // Vibrato depth is in semitones, twelve to a doubling: a depth of 0.5 swings the
            // frequency by about 2.9 % either way.
            double f = glide(tone.frequency, tone.frequencyEnd, u) *
                       std::exp2(tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoRate * t) / 12.0);
            // Phase counts cycles and is summed step by step, because f * t would be wrong once
            // the frequency changes. It advances before the wave is read, so the first sample lies
            // one step in: 0.01 at 441 Hz. Synthesizer::Render has to keep the same order to
            // match.
            phase = std::fmod(phase + f * dt, 1.0);
            double x = 0;
            switch (tone.wave) {
                case SynthSpec::Wave::Sine: x = std::sin(kTwoPi * phase); break;
                // Starts at -1, crosses 0 at phase 0.25, peaks at 1 at 0.5 and comes back down.
                case SynthSpec::Wave::Triangle: x = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase; break;
                case SynthSpec::Wave::Square: x = phase < 0.5 ? 1 : -1; break;
                case SynthSpec::Wave::Saw: x = 2 * phase - 1; break;
                case SynthSpec::Wave::Noise:
                    noise ^= noise << 13;
                    noise ^= noise >> 17;
                    noise ^= noise << 5;
                    x = static_cast<float>(noise) / 2147483648.0f - 1.0f;
                    break;
            }
            if (tone.cutoff > 0) {
                // One-pole low-pass: the output moves a fixed share of the way to the input at
                // each sample, about 0.13 for a cutoff of 1000 Hz. The cutoff may glide, so the
                // share is worked out again each time. A cutoff of zero leaves the wave
                // unfiltered.
                filtered += (1.0 - std::exp(-kTwoPi * glide(tone.cutoff, tone.cutoffEnd, u) * dt)) * (x - filtered);
                x = filtered;
            }
            // The release fades linearly from the level reached at the end of the duration, which
            // may lie below sustain if the attack was still running. Halfway through the release,
            // half of that level is left.
            double level = t < tone.duration ? held(t)
                           : e.release <= 0  ? 0.0
                                             : held(tone.duration) * std::max(0.0, 1.0 - (t - tone.duration) / e.release);
            mix[first + k] += x * tone.gain * level;
        }
    }
    std::vector<int16_t> out;
    // tanh bends loud sums towards full scale instead of wrapping: a sum of 1 gives 24955, and no
    // sum exceeds 32767, so the cast cannot overflow.
    for (double v : mix) out.push_back(static_cast<int16_t>(std::lround(32767.0 * std::tanh(v * spec.gain))));
    return out;
}

TEST(SynthesizerTest, EveryRecipeMatchesItsClosedForm) {
    SynthSpec vibrato;
    vibrato.tones = {ToneAt(0, 0.6f, 0.1f)};
    vibrato.tones[0].vibratoRate = 6;
    vibrato.tones[0].vibratoDepth = 0.5f;
    std::vector<std::pair<std::string, SynthSpec>> specs = {{"vibrato", vibrato}};
    for (const std::string& name : SoundBank::Names()) specs.emplace_back(name, *SoundBank::Recipe(name));
    for (const auto& [name, spec] : specs) {
        SCOPED_TRACE(name);
        const std::vector<int16_t> fast = Synthesizer::Render(spec), direct = RenderDirectly(spec);
        // Must stop the test here, since the loop indexes both vectors by the size of the first.
        ASSERT_EQ(fast.size(), direct.size());
        int worst = 0;
        for (size_t i = 0; i < fast.size(); ++i) worst = std::max(worst, std::abs(fast[i] - direct[i]));
        // A few 16-bit steps: float rounding, nothing a listener could hear.
        EXPECT_LE(worst, 8);
    }
}

TEST(SoundBankTest, CachedClipsAreReadBackUntilTheRecipeChanges) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("zorvic_sound_cache_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    SynthSpec recipe = *SoundBank::Recipe("coin");
    const std::vector<int16_t> rendered = Synthesizer::Render(recipe);
    const auto file = dir / "coin.pcm";

    EXPECT_EQ(SoundBank::LoadOrRender("coin", recipe, dir)->samples(), rendered);
    ASSERT_TRUE(std::filesystem::exists(file));
    const auto size = std::filesystem::file_size(file);

    // Mark the cached samples: a second load must read them, not render.
    {
        // Opened for both reading and writing, since writing alone would empty the file. The last
        // two bytes are the last sample, and the closing brace flushes the marker before the next
        // load.
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(size - 2));
        const int16_t marker = 12345;
        f.write(reinterpret_cast<const char*>(&marker), 2);
    }
    EXPECT_EQ(SoundBank::LoadOrRender("coin", recipe, dir)->samples().back(), 12345);

    // Another recipe under the same name renders again and replaces the file.
    SynthSpec changed = recipe;
    changed.gain *= 0.5f;
    EXPECT_NE(SoundBank::Key(changed), SoundBank::Key(recipe));
    EXPECT_EQ(SoundBank::LoadOrRender("coin", changed, dir)->samples(), Synthesizer::Render(changed));
    // The file now belongs to the changed recipe, so going back must render once more; the marker
    // is gone as well.
    EXPECT_EQ(SoundBank::LoadOrRender("coin", recipe, dir)->samples(), rendered);

    // A damaged file (cut short, or not ours) is rendered over.
    for (const std::string damage : {"cut", "garbage"}) {
        SCOPED_TRACE(damage);
        if (damage == "cut") std::filesystem::resize_file(file, size / 2);
        else std::ofstream(file, std::ios::binary | std::ios::trunc) << "not a clip";
        EXPECT_EQ(SoundBank::LoadOrRender("coin", recipe, dir)->samples(), rendered);
        // The full size shows the file was written again, not just bypassed, and gives the next
        // kind of damage a whole file to start from.
        EXPECT_EQ(std::filesystem::file_size(file), size);
    }
    std::filesystem::remove_all(dir);
}

// Whichever renders a clip (the warm-up, or a Get that came first, also
// after the warm-up was stopped), it is the synthesiser's render.
TEST(SoundBankTest, WarmedClipsAreTheRenderedOnes) {
    SoundBank::Warm("");
    const std::vector<std::string>& names = SoundBank::Names();
    const std::string& last = names.back();
    EXPECT_EQ(SoundBank::Get(last)->samples(), Synthesizer::Render(*SoundBank::Recipe(last)));
    SoundBank::StopWarming();
    SoundBank::Warm("");
    // Walks the names backwards, beginning with the clip fetched before the stop, while the second
    // warm-up may still be running.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        SCOPED_TRACE(*it);
        EXPECT_EQ(SoundBank::Get(*it)->samples(), Synthesizer::Render(*SoundBank::Recipe(*it)));
    }
}

TEST(AudioClipTest, WavRoundTripKeepsTheSamples) {
    auto clip = SoundBank::Get("coin");
    auto path = std::filesystem::temp_directory_path() / "zorvic_audioclip_test.wav";
    {
        std::vector<uint8_t> wav = clip->ToWav();
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before Load opens it.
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
    // Two different failures, a file with the wrong content and a path that does not exist, both
    // give a null clip instead of an exception.
    EXPECT_FALSE(AudioClip::Load(path.string()));
    std::filesystem::remove(path);
    EXPECT_FALSE(AudioClip::Load("/no/such/file.wav"));
}

}  // namespace
}  // namespace engine::testing
