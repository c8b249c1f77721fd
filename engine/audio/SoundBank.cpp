/*
 * Describes short sound effects as lists of synthesised tones and serves them by name as shared
 * clips. A table maps names to recipe functions, and each clip is read from a cache file when its
 * key still matches, or rendered and written back. Warm publishes a future for each clip before
 * its worker starts, so Get can find a clip that is not rendered yet and either render it itself
 * or wait. An atomic claim on the job decides which thread renders, because a promise can be
 * fulfilled only once. The bank's mutex guards the maps, the cache directory and the worker
 * handle, while the stop flag is atomic so that the worker never needs the lock.
 */
#include "engine/audio/SoundBank.h"

#include "engine/platform/Storage.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <future>
#include <map>
#include <mutex>

#include "engine/audio/Synthesizer.h"
#include "engine/core/Background.h"
#include "engine/platform/Storage.h"

namespace engine {
namespace {
using Tone = SynthSpec::Tone;
using Wave = SynthSpec::Wave;

// [SECTION] Building blocks

// A struck note: quick attack, then it rings down over `length`.
Tone Pluck(float start, float frequency, float length, float gain, Wave wave = Wave::Sine) {
    Tone t;
    t.start = start;
    t.duration = length;
    t.frequency = frequency;
    t.wave = wave;
    t.gain = gain;
    // Decay equals the whole length and the envelope falls as exp(-5t/decay), so a 0.25 s note is
    // down to about 0.7% of its peak when the 0.03 s release starts.
    t.envelope = {0.004f, length, 0.0f, 0.03f};
    return t;
}

// A bell: a few partials, the higher ones dying sooner.
void AddBell(SynthSpec& s, float start, float frequency, float length, float gain) {
    s.tones.push_back(Pluck(start, frequency, length, gain));
    s.tones.push_back(Pluck(start, frequency * 2.0f, length * 0.6f, gain * 0.35f));
    s.tones.push_back(Pluck(start, frequency * 3.0f, length * 0.35f, gain * 0.15f));
    // A ratio of 4.2 instead of 4 puts this partial off the harmonic series, which adds a metallic
    // edge.
    s.tones.push_back(Pluck(start, frequency * 4.2f, length * 0.2f, gain * 0.06f));
}

// Hiss through a sweeping low-pass: air, paper, cards.
Tone Noise(float start, float length, float cutoff, float cutoffEnd, float gain, uint32_t seed) {
    Tone t;
    t.start = start;
    // Duration excludes the release, so half the length here plus half in the release adds up to
    // `length`. For 0.35 s the level rises until 0.105, holds until 0.175 and fades out at 0.35.
    t.duration = length * 0.5f;
    t.wave = Wave::Noise;
    t.gain = gain;
    t.cutoff = cutoff;
    t.cutoffEnd = cutoffEnd;
    t.seed = seed;
    t.envelope = {length * 0.3f, 0.0f, 1.0f, length * 0.5f};
    return t;
}

// A note held with a soft swell, for brass and pads.
Tone Held(float start, float frequency, float length, float gain, Wave wave, float cutoff) {
    Tone t = Pluck(start, frequency, length, gain, wave);
    // Replaces Pluck's envelope. The release comes on top of `length`, so a 0.16 s note is heard
    // for 0.28 s.
    t.envelope = {0.03f, 0.2f, 0.7f, 0.12f};
    t.cutoff = cutoff;
    t.cutoffEnd = cutoff;
    return t;
}

// [SECTION] Recipes

SynthSpec Tap() {
    SynthSpec s;
    Tone a = Pluck(0, 1100, 0.05f, 0.45f);
    // The glide runs to the end of the release, so 850 Hz is reached at 0.08 s, not at 0.05 s.
    a.frequencyEnd = 850;
    s.tones = {a, Pluck(0, 550, 0.04f, 0.15f, Wave::Triangle)};
    return s;
}

SynthSpec Click() {
    SynthSpec s;
    s.tones = {Noise(0, 0.015f, 6000, 3000, 0.3f, 7), Pluck(0, 2400, 0.02f, 0.25f)};
    return s;
}

SynthSpec Tile() {
    SynthSpec s;
    s.tones = {Pluck(0, 620, 0.09f, 0.45f), Pluck(0, 1240, 0.04f, 0.15f), Pluck(0, 310, 0.06f, 0.12f, Wave::Triangle)};
    return s;
}

SynthSpec TileReturn() {
    SynthSpec s;
    Tone t = Pluck(0, 740, 0.14f, 0.4f, Wave::Triangle);
    t.frequencyEnd = 440;
    t.envelope = {0.006f, 0.2f, 0.2f, 0.05f};
    // With cutoffEnd left at 0 the glide factor is 1, so the filter stays at 3000 Hz throughout.
    t.cutoff = 3000;
    s.tones = {t};
    return s;
}

SynthSpec CorrectTile() {
    SynthSpec s;
    AddBell(s, 0.0f, 1318.5f, 0.25f, 0.3f);
    AddBell(s, 0.07f, 1568.0f, 0.3f, 0.3f);
    return s;
}

SynthSpec CorrectAnswer() {
    SynthSpec s;
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
    // Notes start 0.08 s apart but ring much longer, so they pile up into a chord; the last one is
    // held longest.
    for (int i = 0; i < 4; ++i) AddBell(s, 0.08f * i, notes[i], i == 3 ? 0.7f : 0.45f, 0.25f);
    return s;
}

SynthSpec Wrong() {
    SynthSpec s;
    // The two notes are a semitone apart and beat roughly 12 times a second, which makes the sound
    // rough. Both glide to 0.8 of their start, so the interval stays the same on the way down.
    for (float f : {196.0f, 207.65f}) {
        Tone t = Held(0, f, 0.22f, 0.25f, Wave::Saw, 900);
        t.frequencyEnd = f * 0.8f;
        t.cutoffEnd = 450;
        t.envelope = {0.01f, 0.3f, 0.6f, 0.08f};
        s.tones.push_back(t);
    }
    return s;
}

SynthSpec Coin() {
    SynthSpec s;
    Tone low = Pluck(0, 987.77f, 0.07f, 0.25f, Wave::Square);
    low.cutoff = 4000;
    Tone high = Pluck(0.07f, 1318.5f, 0.35f, 0.25f, Wave::Square);
    high.cutoff = 4000;
    s.tones = {low, high};
    return s;
}

SynthSpec Coins() {
    SynthSpec s;
    const float notes[] = {1318.5f, 1568.0f, 1760.0f, 2093.0f, 1975.5f, 2637.0f};
    // Gain drops by 0.02 a note, from 0.22 to 0.12, so the run fades as it climbs.
    for (int i = 0; i < 6; ++i) AddBell(s, 0.055f * i, notes[i], 0.25f, 0.22f - 0.02f * i);
    return s;
}

SynthSpec Pop() {
    SynthSpec s;
    Tone t = Pluck(0, 880, 0.07f, 0.5f);
    t.frequencyEnd = 220;
    s.tones = {t, Noise(0, 0.012f, 3000, 1500, 0.2f, 11)};
    return s;
}

SynthSpec Whoosh() {
    SynthSpec s;
    s.tones = {Noise(0, 0.35f, 300, 3000, 0.6f, 3), Noise(0, 0.35f, 250, 900, 0.4f, 5)};
    return s;
}

SynthSpec Win() {
    SynthSpec s;
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f, 1318.5f};
    for (int i = 0; i < 5; ++i) AddBell(s, 0.07f * i, notes[i], 0.4f, 0.2f);
    // 0.35 s is the slot a sixth note would take (5 * 0.07), so the chord lands in rhythm with the
    // run.
    for (float f : {1046.5f, 1318.5f, 1568.0f}) s.tones.push_back(Held(0.35f, f, 0.5f, 0.1f, Wave::Triangle, 3000));
    return s;
}

SynthSpec Lose() {
    SynthSpec s;
    const float notes[] = {392.0f, 329.63f, 261.63f};
    for (int i = 0; i < 3; ++i) {
        // Starts are 0.2 s apart while a short note lasts 0.16 + 0.12 s, so each of the first two
        // overlaps its successor by 0.08 s.
        Tone t = Held(0.2f * i, notes[i], i == 2 ? 0.4f : 0.16f, 0.3f, Wave::Triangle, 1500);
        if (i == 2) {
            t.frequencyEnd = 240;
            t.vibratoRate = 5;
            t.vibratoDepth = 0.3f;
        }
        s.tones.push_back(t);
    }
    return s;
}

SynthSpec Gift() {
    SynthSpec s;
    // A cutoff of 0 leaves the sine unfiltered. The rise ends at 0.22 + 0.12 = 0.34 s, so both
    // bells enter while it is still sounding.
    Tone rise = Held(0, 500, 0.22f, 0.25f, Wave::Sine, 0);
    rise.frequencyEnd = 1500;
    s.tones = {rise};
    AddBell(s, 0.2f, 2093.0f, 0.35f, 0.2f);
    AddBell(s, 0.27f, 3136.0f, 0.35f, 0.15f);
    return s;
}

SynthSpec Unlock() {
    SynthSpec s;
    s.tones = {Noise(0, 0.015f, 6000, 4000, 0.3f, 13), Pluck(0, 1200, 0.03f, 0.2f)};
    AddBell(s, 0.06f, 880.0f, 0.3f, 0.25f);
    AddBell(s, 0.12f, 1318.5f, 0.4f, 0.25f);
    return s;
}

SynthSpec CountdownTick() {
    SynthSpec s;
    s.tones = {Pluck(0, 1500, 0.03f, 0.4f), Pluck(0, 750, 0.05f, 0.2f)};
    return s;
}

SynthSpec CountdownEnd() {
    SynthSpec s;
    for (float f : {783.99f, 1046.5f, 1318.5f}) AddBell(s, 0, f, 0.8f, 0.2f);
    return s;
}

SynthSpec Swipe() {
    SynthSpec s;
    s.tones = {Noise(0, 0.16f, 1200, 5000, 0.5f, 17)};
    return s;
}

SynthSpec Heart() {
    SynthSpec s;
    for (int i = 0; i < 2; ++i) {
        Tone thump = Pluck(0.14f * i, 110, 0.1f, i == 0 ? 0.6f : 0.45f);
        thump.frequencyEnd = 70;
        s.tones.push_back(thump);
    }
    // Falls where a third thump would be, 2 * 0.14 s.
    AddBell(s, 0.28f, 1396.9f, 0.4f, 0.2f);
    return s;
}

SynthSpec Clue() {
    SynthSpec s;
    const float notes[] = {783.99f, 880.0f, 1046.5f, 1174.7f, 1318.5f};
    for (int i = 0; i < 5; ++i) {
        Tone t = Pluck(0.04f * i, notes[i], 0.12f, 0.25f);
        t.vibratoRate = 7;
        t.vibratoDepth = 0.1f;
        s.tones.push_back(t);
    }
    AddBell(s, 0.2f, 1568.0f, 0.45f, 0.22f);
    return s;
}

SynthSpec Trash() {
    SynthSpec s;
    for (int i = 0; i < 3; ++i)
        s.tones.push_back(Noise(0.055f * i, 0.05f, 1800, 900, 0.45f, 19 + static_cast<uint32_t>(i)));
    // Starts just before the third burst ends at 0.16 s, so the thud joins the noise without a
    // gap.
    Tone thud = Pluck(0.15f, 140, 0.12f, 0.5f);
    thud.frequencyEnd = 80;
    s.tones.push_back(thud);
    return s;
}

SynthSpec Shuffle() {
    SynthSpec s;
    for (int i = 0; i < 8; ++i) {
        // Each burst opens brighter than the one before, from 2000 to 5500 Hz, and has its own
        // seed so that the eight do not repeat the same noise.
        float cutoff = 2000.0f + 500.0f * i;
        s.tones.push_back(Noise(0.035f * i, 0.02f, cutoff, cutoff * 0.6f, 0.35f, 23 + static_cast<uint32_t>(i)));
    }
    return s;
}

SynthSpec Fanfare() {
    SynthSpec s;
    const float notes[] = {392.0f, 523.25f, 659.25f};
    for (int i = 0; i < 3; ++i) s.tones.push_back(Held(0.14f * i, notes[i], 0.1f, 0.22f, Wave::Saw, 1800));
    // Enters at 3 * 0.14 s, on the beat after the three pickup notes, and is louder than the two
    // notes below it so that the top line leads.
    s.tones.push_back(Held(0.42f, 783.99f, 0.5f, 0.22f, Wave::Saw, 2200));
    for (float f : {523.25f, 659.25f}) s.tones.push_back(Held(0.42f, f, 0.5f, 0.12f, Wave::Saw, 1600));
    return s;
}

SynthSpec Star() {
    SynthSpec s;
    const float notes[] = {2093.0f, 2637.0f, 3136.0f};
    for (int i = 0; i < 3; ++i) AddBell(s, 0.06f * i, notes[i], 0.4f, 0.18f);
    Tone shimmer = Pluck(0.12f, 4186.0f, 0.35f, 0.06f);
    shimmer.vibratoRate = 9;
    shimmer.vibratoDepth = 0.2f;
    s.tones.push_back(shimmer);
    return s;
}

using RecipeFn = SynthSpec (*)();
struct Entry {
    const char* name;
    RecipeFn recipe;
};
// Table order is also the order of Names and of the warm-up queue, so earlier entries are rendered
// sooner. Names must be unique, since lookup stops at the first match, and usable as file names,
// since the cache file is named after them.
constexpr Entry kRecipes[] = {
    {"tap", Tap},
    {"tile", Tile},
    {"tile_return", TileReturn},
    {"correct_tile", CorrectTile},
    {"correct_answer", CorrectAnswer},
    {"wrong", Wrong},
    {"coin", Coin},
    {"coins", Coins},
    {"pop", Pop},
    {"whoosh", Whoosh},
    {"win", Win},
    {"lose", Lose},
    {"gift", Gift},
    {"unlock", Unlock},
    {"click", Click},
    {"countdown_tick", CountdownTick},
    {"countdown_end", CountdownEnd},
    {"swipe", Swipe},
    {"heart", Heart},
    {"clue", Clue},
    {"trash", Trash},
    {"shuffle", Shuffle},
    {"fanfare", Fanfare},
    {"star", Star},
};
}  // namespace

const std::vector<std::string>& SoundBank::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Entry& e : kRecipes) out.emplace_back(e.name);
        return out;
    }();
    return names;
}

std::optional<SynthSpec> SoundBank::Recipe(std::string_view name) {
    for (const Entry& e : kRecipes)
        if (name == e.name) return e.recipe();
    return std::nullopt;
}

namespace {
// Bump when the synthesiser's output changes, so cached clips render again.
constexpr uint64_t kSynthVersion = 2;
// Not null-terminated, so code using it must pass the length 4 explicitly.
constexpr char kCacheMagic[4] = {'Z', 'S', 'N', 'D'};

using ClipFuture = std::shared_future<std::shared_ptr<const AudioClip>>;

// A clip the warm-up has still to render. Whoever claims it first renders
// it: the worker in its turn, or a Get that cannot wait for the queue.
struct Job {
    std::string name;
    // Setting the value a second time throws, so only the thread that won `claimed` may do it.
    std::promise<std::shared_ptr<const AudioClip>> promise;
    // exchange(true) returns the old value, so exactly one caller sees false and becomes the
    // renderer.
    std::atomic<bool> claimed{false};
};

struct Bank {
    std::mutex mutex;
    std::map<std::string, ClipFuture, std::less<>> clips;
    std::map<std::string, std::shared_ptr<Job>, std::less<>> pending;
    std::filesystem::path cacheDir;
    // At exit the worker stops after its current clip: the rest are not
    // worth the wait, and render when asked or on the next launch.
    std::atomic<bool> stopping{false};
    // Joined by StopWarming, else at exit by its destructor.
    std::future<void> worker;
    // Runs before the members are destroyed, so the worker sees the flag before its future goes.
    // `worker` is declared last and therefore destroyed first, while the flag and the maps still
    // exist; keep it last.
    ~Bank() { stopping = true; }
};

// Call only after winning the job's claim. Job names come from Names, so the recipe lookup always
// succeeds and can be dereferenced.
void Render(Job& job, const std::filesystem::path& cacheDir) {
    job.promise.set_value(SoundBank::LoadOrRender(job.name, *SoundBank::Recipe(job.name), cacheDir));
}

Bank& TheBank() {
    static Bank bank;
    return bank;
}

// Returns an empty vector for every kind of miss: absent, stale, truncated or oversized. The
// layout is 4 bytes of magic, 8 of key, 4 of count, then 2 per sample, in the machine's own byte
// order; 1000 samples make 2016 bytes.
std::vector<int16_t> ReadCached(const std::filesystem::path& file, uint64_t key) {
    std::ifstream in(file, std::ios::binary);
    char magic[4];
    uint64_t storedKey = 0;
    uint32_t count = 0;
    if (!in.read(magic, 4) || std::memcmp(magic, kCacheMagic, 4) != 0) return {};
    if (!in.read(reinterpret_cast<char*>(&storedKey), sizeof storedKey) || storedKey != key) return {};
    // The count is bounded to 60 seconds of samples before it sizes the vector, so a damaged
    // header cannot ask for a huge allocation.
    if (!in.read(reinterpret_cast<char*>(&count), sizeof count) || count == 0 || count > 60u * AudioClip::kSampleRate) return {};
    std::vector<int16_t> samples(count);
    if (!in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(count * sizeof(int16_t)))) return {};
    // Bytes left after the last sample mean the file does not match its own count.
    if (in.peek() != std::char_traits<char>::eof()) return {};
    return samples;
}

// A cache file: never synced, never written to a nearly full disk.
void WriteCached(const std::filesystem::path& file, uint64_t key, const std::vector<int16_t>& samples) {
    // Must write the fields in the order and widths ReadCached expects.
    const uint32_t count = static_cast<uint32_t>(samples.size());
    std::string content(kCacheMagic, 4);
    content.append(reinterpret_cast<const char*>(&key), sizeof key);
    content.append(reinterpret_cast<const char*>(&count), sizeof count);
    content.append(reinterpret_cast<const char*>(samples.data()), count * sizeof(int16_t));
    Storage::WriteCacheFile(file.string(), content);
}

}  // namespace

std::shared_ptr<const AudioClip> SoundBank::LoadOrRender(const std::string& name, const SynthSpec& recipe,
                                                          const std::filesystem::path& cacheDir) {
    if (cacheDir.empty()) return AudioClip::Synth(recipe, name);
    const uint64_t key = SoundBank::Key(recipe);
    const std::filesystem::path file = cacheDir / (name + ".pcm");
    std::vector<int16_t> samples = ReadCached(file, key);
    // A recipe that renders to no samples is never a cache hit, because ReadCached rejects a count
    // of 0; it is rendered anew on each call.
    if (samples.empty()) {
        samples = Synthesizer::Render(recipe);
        WriteCached(file, key, samples);
    }
    // The move empties `samples`, so it has to come after the cache write.
    return std::make_shared<AudioClip>(name, std::move(samples));
}

// Hashes field by field instead of the struct's memory, which would bring in padding and the
// vector's pointer. A field added to Tone or Envelope must be added here too, or changing it would
// leave old cache files in use.
uint64_t SoundBank::Key(const SynthSpec& spec) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&h](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    auto number = [&mix](auto value) { mix(&value, sizeof value); };
    number(kSynthVersion);
    number(spec.gain);
    // Widened to 64 bits so the key does not depend on the platform's size_t.
    number(static_cast<uint64_t>(spec.tones.size()));
    for (const SynthSpec::Tone& t : spec.tones) {
        for (float f : {t.start, t.duration, t.frequency, t.frequencyEnd, t.gain, t.envelope.attack, t.envelope.decay,
                        t.envelope.sustain, t.envelope.release, t.cutoff, t.cutoffEnd, t.vibratoRate, t.vibratoDepth})
            number(f);
        number(static_cast<int>(t.wave));
        number(t.seed);
    }
    return h;
}

void SoundBank::Warm(const std::filesystem::path& cacheDir) {
    Bank& bank = TheBank();
    std::lock_guard<std::mutex> lock(bank.mutex);
#ifdef ZORVIC_NO_THREADS
    // No thread to warm them on: each clip renders when first asked for.
    bank.cacheDir = cacheDir;
#else
    // The handle stays valid after the worker finishes, so later calls do nothing and keep the
    // first cacheDir.
    if (bank.worker.valid()) return;
    std::vector<std::shared_ptr<Job>> jobs;
    for (const std::string& name : Names()) {
        // Get already made this clip before the warm-up, and its future must stay the one in the
        // map.
        if (bank.clips.count(name)) continue;
        auto job = std::make_shared<Job>();
        job->name = name;
        // get_future may be called only once per promise; sharing it lets any number of Get calls
        // wait on the same result.
        bank.clips.emplace(name, job->promise.get_future().share());
        bank.pending.emplace(name, job);
        jobs.push_back(std::move(job));
    }
    bank.cacheDir = cacheDir;
    // The worker holds its own references to the jobs and a copy of the path, so it can run
    // without the mutex. It leaves finished jobs in `pending`; the next Get for that name loses
    // the claim and drops the entry.
    bank.worker = RunInBackground([&bank, jobs = std::move(jobs), cacheDir] {
        for (const auto& job : jobs) {
            if (bank.stopping) return;
            if (!job->claimed.exchange(true)) Render(*job, cacheDir);
        }
    });
#endif
}

void SoundBank::StopWarming() {
    Bank& bank = TheBank();
    bank.stopping = true;
    std::future<void> worker;
    {
        std::lock_guard<std::mutex> lock(bank.mutex);
        if (!bank.worker.valid()) return;
        // Taken out so that the wait below happens without the mutex, and Get on other threads is
        // not blocked meanwhile.
        worker = std::move(bank.worker);
        // Warm stays a no-op: the clips it queued are claimed by Get.
        bank.worker = std::async(std::launch::deferred, [] {});
    }
    worker.wait();
}

// Returns null only for an unknown name, for which nothing is stored. Otherwise the clip is ready,
// being rendered by the worker, or rendered by this call.
std::shared_ptr<const AudioClip> SoundBank::Get(std::string_view name) {
    Bank& bank = TheBank();
    ClipFuture clip;
    std::shared_ptr<Job> claimed;
    std::filesystem::path cacheDir;
    {
        std::lock_guard<std::mutex> lock(bank.mutex);
        cacheDir = bank.cacheDir;
        if (auto it = bank.clips.find(name); it != bank.clips.end()) {
            clip = it->second;
            // Not reached by the warm-up yet: rendered here rather than
            // after every clip queued before it.
            if (auto job = bank.pending.find(name); job != bank.pending.end()) {
                // This reference keeps the job and its promise alive once the map entry is erased.
                claimed = job->second;
                bank.pending.erase(job);
                // Losing the exchange means the worker has started or finished this clip, so only
                // the future is needed.
                if (claimed->claimed.exchange(true)) claimed.reset();
            }
        } else {
            std::optional<SynthSpec> recipe = Recipe(name);
            if (!recipe) return nullptr;
            // Not warmed (no warm-up ran, or none runs without threads): read
            // back from the cache or rendered here.
            std::promise<std::shared_ptr<const AudioClip>> ready;
            // Done under the lock, so a second thread asking for the same name waits and then
            // finds the entry instead of rendering it again.
            ready.set_value(LoadOrRender(std::string(name), *recipe, cacheDir));
            clip = bank.clips.emplace(std::string(name), ready.get_future().share()).first->second;
        }
    }
    // Outside the lock, so other clips can be fetched during the render, and before get(), which
    // would otherwise wait forever on a promise this thread has to fulfil.
    if (claimed) Render(*claimed, cacheDir);
    return clip.get();
}

}  // namespace engine
