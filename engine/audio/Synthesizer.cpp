#include "engine/audio/Synthesizer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr double kTwoPi = 6.283185307179586;

float ToneEnd(const SynthSpec::Tone& t) { return t.start + t.duration + t.envelope.release; }

// sin(2*pi*p) for p in [0, 1): an odd polynomial on [-pi/2, pi/2], about 1e-7
// from the library's sin, far below a 16-bit step, at a fraction of its cost.
float SinTurn(double p) {
    double x = kTwoPi * (p < 0.5 ? p : p - 1.0);  // [-pi, pi)
    if (x > 1.5707963267948966) x = 3.141592653589793 - x;
    else if (x < -1.5707963267948966) x = -3.141592653589793 - x;
    const double x2 = x * x;
    return static_cast<float>(
        x * (1.0 + x2 * (-1.6666666666666666e-1 +
                         x2 * (8.3333333333333332e-3 +
                               x2 * (-1.9841269841269841e-4 + x2 * (2.7557319223985893e-6 + x2 * -2.505210838544172e-8))))));
}

// One period of the wave at phase p in [0, 1).
float WaveAt(SynthSpec::Wave wave, double p, uint32_t& noise) {
    switch (wave) {
        case SynthSpec::Wave::Sine: return SinTurn(p);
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

// An exponential glide from a to b over `samples` steps, as one factor per sample.
double GlideStep(float a, float b, double samples) {
    return (b > 0 && a > 0) ? std::pow(static_cast<double>(b) / a, 1.0 / samples) : 1.0;
}

// The envelope sample by sample: linear attack, decay by a constant factor
// per sample towards the sustain level, then a linear release from where the
// held part ended.
class EnvelopeWalk {
public:
    EnvelopeWalk(const SynthSpec::Tone& tone, double dt) : e_(tone.envelope), dt_(dt), duration_(tone.duration) {
        decayStep_ = e_.decay > 0 ? std::exp(-5.0 * dt / e_.decay) : 0.0;
        releaseFrom_ = Held(tone.duration);
    }

    float At(size_t k) {
        const double t = static_cast<double>(k) * dt_;
        if (t < duration_) {
            if (t < e_.attack) return static_cast<float>(t / e_.attack);
            if (!decaying_) {
                decaying_ = true;
                decay_ = e_.decay > 0 ? std::exp(-5.0 * (t - e_.attack) / e_.decay) : 0.0;
            } else {
                decay_ *= decayStep_;
            }
            return static_cast<float>(e_.sustain + (1.0 - e_.sustain) * decay_);
        }
        if (e_.release <= 0) return 0.0f;
        return static_cast<float>(releaseFrom_ * std::max(0.0, 1.0 - (t - duration_) / e_.release));
    }

private:
    double Held(double s) const {
        if (s < e_.attack) return s / e_.attack;
        double d = e_.decay > 0 ? std::exp(-5.0 * (s - e_.attack) / e_.decay) : 0.0;
        return e_.sustain + (1.0 - e_.sustain) * d;
    }

    SynthSpec::Envelope e_;
    double dt_;
    double duration_;
    double decayStep_ = 0;
    double decay_ = 0;
    double releaseFrom_ = 0;
    bool decaying_ = false;
};
}  // namespace

float SynthSpec::Length() const {
    float end = 0;
    for (const Tone& t : tones) end = std::max(end, ToneEnd(t));
    return end;
}

size_t Synthesizer::SampleCount(const SynthSpec& spec) {
    return static_cast<size_t>(std::lround(static_cast<double>(spec.Length()) * kSampleRate));
}

// Every per-sample quantity runs on a recurrence (phase increments, glide and
// decay factors, a rotating vibrato phasor), so a tone costs a few multiplies
// a sample instead of sin, exp and pow.
void Synthesizer::AddTone(const SynthSpec::Tone& tone, std::vector<float>& mix) {
    const double dt = 1.0 / kSampleRate;
    const double span = std::max(static_cast<double>(ToneEnd(tone) - tone.start), dt);
    const size_t first = static_cast<size_t>(std::lround(static_cast<double>(tone.start) * kSampleRate));
    const double steps = span / dt;
    const size_t count = static_cast<size_t>(std::ceil(steps - 1e-9));

    double freq = tone.frequency;
    const double freqStep = GlideStep(tone.frequency, tone.frequencyEnd, steps);
    double cutoff = tone.cutoff;
    const double cutoffStep = GlideStep(tone.cutoff, tone.cutoffEnd, steps);
    const bool cutoffGlides = tone.cutoff > 0 && cutoffStep != 1.0;
    float coefficient = tone.cutoff > 0 ? static_cast<float>(1.0 - std::exp(-kTwoPi * cutoff * dt)) : 0.0f;

    // Vibrato phasor (cos, sin), rotated by one sample's angle each step.
    const bool vibrato = tone.vibratoDepth != 0 && tone.vibratoRate != 0;
    const double turnCos = std::cos(kTwoPi * tone.vibratoRate * dt);
    const double turnSin = std::sin(kTwoPi * tone.vibratoRate * dt);
    double vc = 1, vs = 0;

    EnvelopeWalk envelope(tone, dt);
    double phase = 0;
    float filtered = 0;
    uint32_t noise = tone.seed ? tone.seed : 1;
    for (size_t k = 0; k < count && first + k < mix.size(); ++k) {
        double f = freq;
        if (vibrato) {
            f *= std::exp2(tone.vibratoDepth * vs / 12.0);
            const double c = vc * turnCos - vs * turnSin;
            vs = vs * turnCos + vc * turnSin;
            vc = c;
        }
        phase += f * dt;
        phase -= std::floor(phase);
        float x = WaveAt(tone.wave, phase, noise);
        if (tone.cutoff > 0) {
            if (cutoffGlides) coefficient = static_cast<float>(1.0 - std::exp(-kTwoPi * cutoff * dt));
            filtered += coefficient * (x - filtered);
            x = filtered;
            cutoff *= cutoffStep;
        }
        mix[first + k] += x * tone.gain * envelope.At(k);
        freq *= freqStep;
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
