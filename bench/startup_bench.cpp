// Cost of starting: rendering every sound clip on the synthesiser, reading
// them back from the cache, and a whole launch of the game against a bare
// SDL program's.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <time.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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

// Runs a program to its exit; false when it cannot start or fails.
bool Run(std::vector<std::string> args, const std::vector<std::string>& extraEnv) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        for (const std::string& x : extraEnv)
            replaced = replaced || std::strncmp(*e, x.c_str(), x.find('=') + 1) == 0;
        if (!replaced) env.push_back(*e);
    }
    for (const std::string& x : extraEnv) env.push_back(const_cast<char*>(x.c_str()));
    env.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), env.data()) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Milliseconds of the bare SDL2 + SDL_ttf program, the mean of a few runs.
double FloorMs() {
    constexpr int kRuns = 10;
    const double start = NowMs();
    for (int i = 0; i < kRuns; ++i)
        if (!Run({ZORVIC_STARTUP_FLOOR, ZORVIC_FLOOR_FONT}, {})) return 0;
    return (NowMs() - start) / kRuns;
}

// A whole launch of the game, headless, one process per iteration, to the
// exit after its second frame, against the floor measured in the same run
// (x_floor). The counters are the milestones the game reports
// (milliseconds since the spawn): main, display ready, boot done, first
// presented frame, first frame that takes a tap. Arg: 0 keeps the data
// and cache folders between launches, as a player's are; 1 starts each from
// none, as a first launch after installing does (every sound synthesised).
void BM_Launch(benchmark::State& state) {
    const bool fresh = state.range(0) != 0;
    const auto data = std::filesystem::temp_directory_path() / "zorvic_bench_launch";
    const auto cache = data.string() + "_cache";
    const auto report = data.string() + ".json";
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(cache);
    const double floorMs = FloorMs();
    std::map<std::string, double> sums;
    int runs = 0;
    double spentMs = 0;
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            std::filesystem::remove_all(data);
            std::filesystem::remove_all(cache);
            state.ResumeTiming();
        }
        const double start = NowMs();
        const std::string origin = "ZORVIC_LAUNCH_NS=" + std::to_string(static_cast<long long>(start * 1e6));
        if (!Run({ZORVIC_APP, "--headless", "--frames", "2", "--data-dir", data.string(), "--cache-dir", cache, "--seed",
                  "1", "--state-out", report},
                 {origin})) {
            state.SkipWithError("the game did not start or exit cleanly");
            return;
        }
        spentMs += NowMs() - start;
        state.PauseTiming();
        std::ifstream in(report);
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_object() && j.contains("startup_ms") && j["startup_ms"].is_object()) {
            for (const auto& [phase, ms] : j["startup_ms"].items())
                if (ms.is_number()) sums[phase] += ms.get<double>();
            ++runs;
        }
        state.ResumeTiming();
    }
    for (const auto& [phase, sum] : sums) state.counters[phase + "_ms"] = sum / std::max(1, runs);
    state.counters["floor_ms"] = floorMs;
    if (floorMs > 0) state.counters["x_floor"] = spentMs / static_cast<double>(state.iterations()) / floorMs;
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(cache);
    std::filesystem::remove(report);
}
BENCHMARK(BM_Launch)->ArgName("fresh")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
