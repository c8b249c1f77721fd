#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// A recipe for a short sound built in code: tones laid on a timeline and
// mixed. Times are seconds, frequencies hertz, gains linear (1 = full scale).
struct SynthSpec {
    enum class Wave { Sine, Triangle, Square, Saw, Noise };

    // Attack rises linearly to full level, decay falls exponentially towards
    // the sustain level, which holds until the tone's duration is over;
    // release then fades to silence.
    struct Envelope {
        float attack = 0.005f;
        float decay = 0.1f;
        float sustain = 0.0f;
        float release = 0.05f;
    };

    struct Tone {
        float start = 0.0f;
        // Until the release begins.
        float duration = 0.1f;
        float frequency = 440.0f;
        // Glides exponentially to this by the end of the release; 0 holds the frequency.
        float frequencyEnd = 0.0f;
        Wave wave = Wave::Sine;
        float gain = 0.5f;
        Envelope envelope;
        // One-pole low-pass cutoff, gliding to cutoffEnd; 0 leaves the tone unfiltered.
        float cutoff = 0.0f;
        float cutoffEnd = 0.0f;
        // Pitch wobble: rate in hertz, depth in semitones.
        float vibratoRate = 0.0f;
        float vibratoDepth = 0.0f;
        // Seeds the noise so the same recipe always sounds the same.
        uint32_t seed = 1;
    };

    std::vector<Tone> tones;
    float gain = 1.0f;

    // Seconds until the last release ends.
    float Length() const;
};

}  // namespace engine
