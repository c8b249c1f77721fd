#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr double kTwoPi = 6.283185307179586;

float ToneEnd(const SynthSpec::Tone& t) { return t.start + t.duration + t.envelope.release; }

// Level of the envelope at time t since the tone started.
float EnvelopeAt(const SynthSpec::Tone& tone, float t) {
    const SynthSpec::Envelope& e = tone.envelope;
    auto held = [&e](float s) {
        if (s < e.attack) return s / e.attack;  // never true for a zero attack
        float d = e.decay > 0 ? std::exp(-5.0f * (s - e.attack) / e.decay) : 0.0f;
        return e.sustain + (1.0f - e.sustain) * d;
    };
    if (t < tone.duration) return held(t);
    if (e.release <= 0) return 0.0f;
    return held(tone.duration) * std::max(0.0f, 1.0f - (t - tone.duration) / e.release);
}

// One period of the wave at phase p in [0, 1).
float WaveAt(SynthSpec::Wave wave, double p, uint32_t& noise) {
    switch (wave) {
        case SynthSpec::Wave::Sine: return static_cast<float>(std::sin(kTwoPi * p));
        case SynthSpec::Wave::Triangle: return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case SynthSpec::Wave::Square: return p < 0.5 ? 1.0f : -1.0f;
        case SynthSpec::Wave::Saw: return static_cast<float>(2 * p - 1);
        case SynthSpec::Wave::Noise: break;
    }
    // xorshift32: cheap, and the same seed gives the same hiss.
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    return static_cast<float>(noise) / 2147483648.0f - 1.0f;
}

// Exponential glide from a to b as u goes from 0 to 1.
float Glide(float a, float b, float u) { return (b > 0 && a > 0) ? a * std::pow(b / a, u) : a; }
}  // namespace

float SynthSpec::Length() const {
    float end = 0;
    for (const Tone& t : tones) end = std::max(end, ToneEnd(t));
    return end;
}

size_t Synthesizer::SampleCount(const SynthSpec& spec) {
    return static_cast<size_t>(std::lround(static_cast<double>(spec.Length()) * kSampleRate));
}

void Synthesizer::AddTone(const SynthSpec::Tone& tone, std::vector<float>& mix) {
    const float dt = 1.0f / kSampleRate;
    const float span = std::max(ToneEnd(tone) - tone.start, dt);
    size_t first = static_cast<size_t>(std::lround(static_cast<double>(tone.start) * kSampleRate));
    double phase = 0;
    float filtered = 0;
    uint32_t noise = tone.seed ? tone.seed : 1;
    for (size_t i = first; i < mix.size(); ++i) {
        float t = static_cast<float>(i - first) * dt;
        if (t >= span) break;
        float u = t / span;
        float wobble = tone.vibratoDepth * std::sin(static_cast<float>(kTwoPi) * tone.vibratoRate * t);
        float freq = Glide(tone.frequency, tone.frequencyEnd, u) * std::exp2(wobble / 12.0f);
        phase = std::fmod(phase + freq * dt, 1.0);
        float x = WaveAt(tone.wave, phase, noise);
        if (tone.cutoff > 0) {
            float fc = Glide(tone.cutoff, tone.cutoffEnd, u);
            filtered += (1.0f - std::exp(-static_cast<float>(kTwoPi) * fc * dt)) * (x - filtered);
            x = filtered;
        }
        mix[i] += x * tone.gain * EnvelopeAt(tone, t);
    }
}

std::vector<int16_t> Synthesizer::Render(const SynthSpec& spec) {
    std::vector<float> mix(SampleCount(spec), 0.0f);
    for (const SynthSpec::Tone& tone : spec.tones) AddTone(tone, mix);
    std::vector<int16_t> out(mix.size());
    // tanh keeps quiet parts linear and rounds off peaks instead of clipping them.
    std::transform(mix.begin(), mix.end(), out.begin(),
                   [&spec](float v) { return static_cast<int16_t>(std::lround(32767.0f * std::tanh(v * spec.gain))); });
    return out;
}

}  // namespace engine
