#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SynthSpec.h"

namespace engine {

// A sound held as mono 16-bit samples at 44.1 kHz, made in code or read from
// a WAV file; the mixer plays the samples as they are.
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, std::vector<int16_t> samples);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    static std::shared_ptr<AudioClip> Synth(const SynthSpec& spec, std::string name = "synth");
    // A WAV file in any of SDL's encodings, mixed down to mono 44.1 kHz.
    // Null, with a log line, when it cannot be read.
    static std::shared_ptr<AudioClip> Load(const std::string& path);

    const std::string& name() const { return name_; }
    const std::vector<int16_t>& samples() const { return samples_; }
    // Seconds.
    double duration() const { return static_cast<double>(samples_.size()) / kSampleRate; }
    // The samples as a complete WAV file.
    std::vector<uint8_t> ToWav() const;

private:
    std::string name_;
    std::vector<int16_t> samples_;
};

}  // namespace engine
