// Cost of starting: rendering every sound clip on the synthesiser, reading
// them back from the cache, and a whole launch of the game.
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

// A whole launch of the game, headless, one process per iteration, to the
// exit after its second frame. The counters are the milestones the game
// reports (milliseconds since the spawn): main, display ready, boot done,
// first presented frame, first frame that takes a tap. The data folder is
// kept between iterations, as a player's is between launches.
void BM_Launch(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "zorvic_bench_launch";
    const auto report = data.string() + ".json";
    std::vector<std::string> args = {ZORVIC_APP, "--headless", "--frames", "2", "--data-dir", data.string(),
                                     "--seed", "1", "--state-out", report};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::map<std::string, double> sums;
    int runs = 0;
    for (auto _ : state) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const std::string origin = "ZORVIC_LAUNCH_NS=" + std::to_string(now.tv_sec * 1000000000LL + now.tv_nsec);
        std::vector<char*> env;
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "ZORVIC_LAUNCH_NS=", 17) != 0) env.push_back(*e);
        env.push_back(const_cast<char*>(origin.c_str()));
        env.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, ZORVIC_APP, nullptr, nullptr, argv.data(), env.data()) != 0) {
            state.SkipWithError("cannot start the game");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the game did not exit cleanly");
            return;
        }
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
    std::filesystem::remove_all(data);
    std::filesystem::remove(report);
}
BENCHMARK(BM_Launch)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
