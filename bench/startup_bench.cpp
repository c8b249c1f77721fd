// Cost of starting: rendering every sound clip on the synthesiser, reading
// them back from the cache, and a whole launch of the game to its first and
// second presented frame (headless, one process per iteration).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/SoundBank.h"
#include "engine/audio/Synthesizer.h"

extern char** environ;

namespace {

void BM_SynthesizeEverySound(benchmark::State& state) {
    std::vector<engine::SynthSpec> recipes;
    for (const std::string& name : engine::SoundBank::Names()) recipes.push_back(*engine::SoundBank::Recipe(name));
    size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (const engine::SynthSpec& r : recipes) samples += engine::Synthesizer::Render(r).size();
    }
    state.counters["samples"] = static_cast<double>(samples);
}
BENCHMARK(BM_SynthesizeEverySound)->Unit(benchmark::kMillisecond);

void BM_ReadEverySoundFromTheCache(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "zorvic_bench_sounds";
    for (const std::string& name : engine::SoundBank::Names())
        engine::SoundBank::LoadOrRender(name, *engine::SoundBank::Recipe(name), dir);
    for (auto _ : state)
        for (const std::string& name : engine::SoundBank::Names())
            benchmark::DoNotOptimize(engine::SoundBank::LoadOrRender(name, *engine::SoundBank::Recipe(name), dir));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadEverySoundFromTheCache)->Unit(benchmark::kMillisecond);

// Arg: frames to run before exiting. The data folder is kept between
// iterations, as a player's is between launches.
void BM_LaunchToFrame(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "zorvic_bench_launch";
    const std::string frames = std::to_string(state.range(0));
    std::vector<std::string> args = {ZORVIC_APP, "--headless", "--frames", frames, "--data-dir", data.string(),
                                     "--seed", "1"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, ZORVIC_APP, nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the game");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not exit cleanly");
            return;
        }
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_LaunchToFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
