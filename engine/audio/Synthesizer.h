#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/SynthSpec.h"

namespace engine {

// Renders a SynthSpec to mono 16-bit samples.
class Synthesizer {
public:
    static constexpr int kSampleRate = 44100;

    // Length() * kSampleRate samples, rounded to the nearest.
    static std::vector<int16_t> Render(const SynthSpec& spec);
    static size_t SampleCount(const SynthSpec& spec);

private:
    static void AddTone(const SynthSpec::Tone& tone, std::vector<float>& mix);
};

}  // namespace engine
