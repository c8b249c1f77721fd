#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SynthSpec.h"

struct Mix_Chunk;

namespace engine {

// A sound held as mono 16-bit samples at 44.1 kHz, made in code or read from
// a WAV file. The mixer's copy is made on first play, in the format of the
// device that is open then; the clip owns both.
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, std::vector<int16_t> samples);
    ~AudioClip();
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
    friend class AudioSource;
    // Null when no device is open or the conversion failed.
    Mix_Chunk* Chunk() const;

    std::string name_;
    std::vector<int16_t> samples_;
    mutable Mix_Chunk* chunk_ = nullptr;
    mutable int chunkGeneration_ = 0;
};

}  // namespace engine
