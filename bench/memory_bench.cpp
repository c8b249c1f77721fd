// Memory over a long session: the autoplay bot plays 100 solo levels of the
// whole game, headless with the SDK fakes and the test clock, drawing a frame
// offscreen now and then as a window would; the resident set size after
// levels 10 and 100 must not grow by more than 5 % (textures, glyphs,
// routines, physics bodies and sounds released or reused).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Allocator.h"
#include "engine/platform/Clock.h"
#include "engine/platform/HttpClient.h"
#include "engine/render/Renderer.h"
#include "game/content/LevelManager.h"
#include "game/gameplay/AutoPlayer.h"
#include "game/scene/GameBoot.h"
#include "game/scene/GameScene.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
// A level of the quick bot takes a few hundred frames; this bounds a stuck run.
constexpr int kMostFramesPerLevel = 60 * 120;

double ResidentMegabytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_RssOver100Levels(benchmark::State& state) {
    const std::string data = (std::filesystem::temp_directory_path() /
                              ("zorvic-memory-bench-" + std::to_string(getpid()))).string();
    // One drawn frame in this many (0: none), so that what drawing keeps shows apart.
    const int drawEvery = static_cast<int>(state.range(0));
    // As the game's main does.
    engine::Allocator::Configure();
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        engine::Log::SetQuiet(true);
        engine::Clock::UseTestClock(1767225600000);  // 2026-01-01 00:00 UTC
        zorvic::GameBoot::Config config;
        config.options.headless = true;
        config.options.lang = "en";
        config.options.seed = 7;
        config.options.autoplay = true;
        config.options.dataDir = data;
        config.fakeSdks = true;
        auto boot = std::make_unique<zorvic::GameBoot>(config);
        engine::Renderer renderer;
        std::string error;
        if (!renderer.CreateOffscreen(1080, 1920, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        // A quick player: the same path through the game in fewer idle frames.
        zorvic::AutoPlayer* bot = boot->Game().autoPlayer;
        bot->FramesBetweenTaps = 3;
        bot->FramesOnWinView = 20;
        bot->FramesOnHome = 20;
        engine::Scene& scene = boot->Scene();
        zorvic::LevelManager* levels = boot->Game().levelManager;

        double rssAt10 = 0;
        double rssAt100 = 0;
        int frame = 0;
        int levelFrames = 0;
        int played = 0;
        int lastIndex = levels->CurrentLevelIndex();
        while (played < 100 && levelFrames < kMostFramesPerLevel) {
            scene.BeginFrame(kDt);
            engine::Clock::Advance(kDt);
            boot->Input().Dispatch(scene);
            scene.UpdateFrame();
            if (++frame == 1) scene.SendApplicationFocus(true);
            engine::HttpClient::Instance().Poll();
            if (drawEvery > 0 && frame % drawEvery == 0) {
                renderer.Draw(scene);
                renderer.Present();
            }
            ++levelFrames;
            const int index = levels->CurrentLevelIndex();
            if (index == lastIndex) continue;
            played += index - lastIndex;
            lastIndex = index;
            levelFrames = 0;
            if (played == 10 || played == 100) {
                // What the scene holds, to tell a leak of objects from one of memory alone.
                const std::string at = std::to_string(played);
                state.counters["components" + at] = static_cast<double>(scene.FindObjectsOfType<engine::Component>(true).size());
                state.counters["routines" + at] = static_cast<double>(scene.RoutineCount());
                (played == 10 ? rssAt10 : rssAt100) = ResidentMegabytes();
            }
        }
        if (played < 100) {
            state.SkipWithError(("the bot stopped after " + std::to_string(played) + " levels").c_str());
            return;
        }
        state.counters["levels"] = played;
        state.counters["frames"] = frame;
        state.counters["rss10_MB"] = rssAt10;
        state.counters["rss100_MB"] = rssAt100;
        state.counters["growth_pct"] = 100.0 * (rssAt100 - rssAt10) / rssAt10;
        boot.reset();
        engine::HttpClient::Instance().CancelAll();
        engine::Clock::UseSystemClock();
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_RssOver100Levels)->ArgName("draw_every")->Arg(90)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
