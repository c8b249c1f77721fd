// The game played by the autoplay, frame after frame, with its preference
// file free and with it held by another connection for 20 s: the frames per
// second of both, and of the locked run as a share of the free one (the aim
// is 95 % or more). No frame waits for the file: writes land off the frame
// thread once the lock ends.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/MainThread.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/PreferenceStore.h"
#include "game/scene/GameBoot.h"
#include "game/common/PreferenceKeys.h"

namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr double kWindowSeconds = 20;

double gFreeFps = 0;

// Frames of autoplay over the window; args: 1 to hold the file locked meanwhile.
void BM_AutoplayFramesPerSecond(benchmark::State& state) {
    const bool locked = state.range(0) != 0;
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("zorvic-store-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    engine::Log::SetQuiet(true);
    double fps = 0;
    long long levels = 0;
    for (auto _ : state) {
        zorvic::GameBoot::Config config;
        config.options.headless = true;
        config.options.autoplay = true;
        config.options.lang = "en";
        config.options.seed = 7;
        config.options.dataDir = data.string();
        config.fakeSdks = true;
        auto boot = std::make_unique<zorvic::GameBoot>(config);
        boot->Scene().BeginFrame(kDt);
        boot->Scene().UpdateFrame();
        boot->Scene().SendApplicationFocus(true);
        const int levelBefore = zorvic::Prefs::Get(zorvic::PrefKey::CurrentLevelIndex);
        sqlite3* other = nullptr;
        if (locked) {
            engine::PreferenceStore::Instance().Flush();
            sqlite3_open((data / "prefs.sqlite").c_str(), &other);
            sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        }
        long long frames = 0;
        const auto start = std::chrono::steady_clock::now();
        double elapsed = 0;
        while (elapsed < kWindowSeconds) {
            boot->Scene().BeginFrame(kDt);
            boot->Input().Dispatch(boot->Scene());
            boot->Scene().UpdateFrame();
            engine::HttpClient::Instance().Poll();
            ++frames;
            elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        fps = static_cast<double>(frames) / elapsed;
        levels = zorvic::Prefs::Get(zorvic::PrefKey::CurrentLevelIndex) - levelBefore;
        if (other) {
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
        }
        boot.reset();
        engine::MainThread::Drain();
    }
    std::filesystem::remove_all(data);
    state.counters["fps"] = fps;
    state.counters["levels_won"] = static_cast<double>(levels);
    if (!locked) gFreeFps = fps;
    if (locked && gFreeFps > 0) state.counters["share_of_free"] = fps / gFreeFps;
}
BENCHMARK(BM_AutoplayFramesPerSecond)
    ->ArgName("locked")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
