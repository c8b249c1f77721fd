/*
 * Makes mono 16-bit clips from synthesiser recipes or WAV files, and writes a clip back out as WAV
 * bytes. Load lets SDL decode the file, converts the result with ConvertToClipFormat and gives the
 * clip its path as name. ToWav builds header and samples in one pass, each PutLe or PutTag
 * returning the place for the next write.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>

#include "engine/audio/Synthesizer.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Little-endian into a buffer sized up front: growing a vector byte by byte
// here also trips GCC's -Wstringop-overflow.
uint8_t* PutLe(uint8_t* at, uint32_t value, int bytes) {
    // Lowest byte first: 44100 is 0xAC44, so four bytes come out as 44 AC 00 00.
    for (int i = 0; i < bytes; ++i) *at++ = static_cast<uint8_t>(value >> (8 * i));
    return at;
}

uint8_t* PutTag(uint8_t* at, const char* tag) {
    // Copies exactly four characters and no terminator, which is why "fmt " needs its trailing
    // space.
    std::memcpy(at, tag, 4);
    return at + 4;
}

// Converts decoded audio of any SDL format to mono S16 at our rate.
bool ConvertToClipFormat(const SDL_AudioSpec& spec, const Uint8* data, Uint32 length, std::vector<int16_t>& out) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, AudioClip::kSampleRate) < 0)
        return false;
    // SDL converts in place and may need room for a larger intermediate form, so the buffer is
    // len_mult times the input.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * cvt.len_mult);
    std::memcpy(buffer.data(), data, length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return false;
    // len_cvt is only filled in by a conversion; audio already in our format keeps its original
    // length.
    size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    out.resize(bytes / sizeof(int16_t));
    std::memcpy(out.data(), buffer.data(), out.size() * sizeof(int16_t));
    return true;
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples)
    : name_(std::move(name)), samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::Synth(const SynthSpec& spec, std::string name) {
    return std::make_shared<AudioClip>(std::move(name), Synthesizer::Render(spec));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) {
        Log::Warning("AudioClip cannot read " + path + ": " + SDL_GetError());
        return nullptr;
    }
    std::vector<int16_t> samples;
    bool converted = ConvertToClipFormat(spec, data, length, samples);
    // Freed before the result is checked, so both outcomes release SDL's buffer.
    SDL_FreeWAV(data);
    if (!converted) {
        Log::Warning("AudioClip cannot convert " + path + ": " + SDL_GetError());
        return nullptr;
    }
    return std::make_shared<AudioClip>(path, std::move(samples));
}

std::vector<uint8_t> AudioClip::ToWav() const {
    const uint32_t dataBytes = static_cast<uint32_t>(samples_.size() * sizeof(int16_t));
    // The header fields below add up to 44 bytes, and PutLe does not check bounds, so a new field
    // must be counted here too.
    std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
    uint8_t* at = out.data();
    at = PutTag(at, "RIFF");
    // The RIFF size leaves out its own tag and size field: one second of sound has 88200 data
    // bytes, giving 88236 here in a file of 88244.
    at = PutLe(at, 36 + dataBytes, 4);
    at = PutTag(at, "WAVE");
    at = PutTag(at, "fmt ");
    at = PutLe(at, 16, 4);
    at = PutLe(at, 1, 2);  // PCM
    at = PutLe(at, 1, 2);  // mono
    at = PutLe(at, kSampleRate, 4);
    at = PutLe(at, kSampleRate * 2, 4);  // bytes per second
    at = PutLe(at, 2, 2);                // bytes per frame
    at = PutLe(at, 16, 2);               // bits per sample
    at = PutTag(at, "data");
    at = PutLe(at, dataBytes, 4);
    for (int16_t s : samples_) at = PutLe(at, static_cast<uint16_t>(s), 2);
    return out;
}

}  // namespace engine
