// Cost of starting: rendering every sound clip on the synthesiser, reading
// them back from the cache, and a whole launch of the game against a bare
// SDL program's.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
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

// Milliseconds one run of a program takes, spawn to exit; negative when it
// cannot start or fails.
double TimedRunMs(std::vector<std::string> args, const std::vector<std::string>& extraEnv) {
    const double start = NowMs();
    return Run(std::move(args), extraEnv) ? NowMs() - start : -1;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// A whole launch of the game, headless, one process per iteration, to the
// exit after its second frame, against the floor: the bare SDL2 + SDL_ttf
// program, run once beside each launch so both see the same machine load.
// x_floor is the median launch over the median floor; launch_ms and
// floor_ms are those medians, load_1m the load average at the end. The
// other counters are the milestones the game reports (median milliseconds
// since the spawn): main, display ready, boot done, first presented frame,
// first frame that takes a tap. Arg: 0 keeps the data and cache folders
// between launches, as a player's are; 1 starts each from none, as a first
// launch after installing does (every sound synthesised).
void BM_Launch(benchmark::State& state) {
    const bool fresh = state.range(0) != 0;
    const auto data = std::filesystem::temp_directory_path() / "zorvic_bench_launch";
    const auto cache = data.string() + "_cache";
    const auto report = data.string() + ".json";
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(cache);
    std::map<std::string, std::vector<double>> phases;
    std::vector<double> launches;
    std::vector<double> floors;
    for (auto _ : state) {
        state.PauseTiming();
        if (fresh) {
            std::filesystem::remove_all(data);
            std::filesystem::remove_all(cache);
        }
        const double floorMs = TimedRunMs({ZORVIC_STARTUP_FLOOR, ZORVIC_FLOOR_FONT}, {});
        if (floorMs < 0) {
            state.SkipWithError("the floor program did not run");
            return;
        }
        floors.push_back(floorMs);
        state.ResumeTiming();
        const std::string origin = "ZORVIC_LAUNCH_NS=" + std::to_string(static_cast<long long>(NowMs() * 1e6));
        const double launchMs =
            TimedRunMs({ZORVIC_APP, "--headless", "--frames", "2", "--data-dir", data.string(), "--cache-dir", cache,
                        "--seed", "1", "--state-out", report},
                       {origin});
        if (launchMs < 0) {
            state.SkipWithError("the game did not start or exit cleanly");
            return;
        }
        state.PauseTiming();
        launches.push_back(launchMs);
        std::ifstream in(report);
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_object() && j.contains("startup_ms") && j["startup_ms"].is_object())
            for (const auto& [phase, ms] : j["startup_ms"].items())
                if (ms.is_number()) phases[phase].push_back(ms.get<double>());
        state.ResumeTiming();
    }
    for (const auto& [phase, values] : phases) state.counters[phase + "_ms"] = Median(values);
    const double floorMs = Median(floors);
    state.counters["floor_ms"] = floorMs;
    state.counters["launch_ms"] = Median(launches);
    if (floorMs > 0) state.counters["x_floor"] = Median(launches) / floorMs;
    double load[1] = {0};
    if (getloadavg(load, 1) == 1) state.counters["load_1m"] = load[0];
    std::filesystem::remove_all(data);
    std::filesystem::remove_all(cache);
    std::filesystem::remove(report);
}
BENCHMARK(BM_Launch)->ArgName("fresh")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
