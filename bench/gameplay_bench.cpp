// Cost of level play: the rules as level play drives them, laying out the
// tiles of a game, and one frame of a 40-tile game (update alone, then
// update and an offscreen render at phone sizes, against the cost of
// copying one frame and against cairo drawing the same frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LayoutSystem.h"
#include "game/content/LevelBO.h"
#include "game/content/ListeLevelBO.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/GridGame.h"
#include "game/gameplay/ListWordGamePlay.h"
#include "game/gameplay/TuileManager.h"
#include "game/presentation/AnimationsManager.h"
#include "game/presentation/PoolManager.h"
#include "game/scene/GameplayViewBuilder.h"
#include "game/store/StoreManager.h"
#include "sdk/Services.h"

#ifdef ZORVIC_BENCH_CAIRO
#include "bench/peer/CairoBackend.h"
#endif

namespace {

using zorvic::ListWordGamePlay;

constexpr float kDt = 1.0f / 60.0f;

// Answers cut by their authors into `pieces` pieces in all.
std::vector<std::string> AuthoredAnswers(int pieces) {
    const std::vector<std::string> parts = {"MON", "TA", "GNE", "RI", "VIÈ", "RE", "FO", "RÊT", "LAC", "PRÉ"};
    std::vector<std::string> answers;
    for (int i = 0; i < pieces; i += 4) {
        std::string answer;
        for (int j = i; j < std::min(pieces, i + 4); ++j) {
            if (j > i) answer += ',';
            answer += parts[static_cast<size_t>(j) % parts.size()];
            answer += std::to_string(j);
        }
        answers.push_back(answer);
    }
    return answers;
}

// Forty answers of one to three words, cut at random.
std::vector<std::string> FortyAnswers() {
    const std::vector<std::string> words = {"CHAT", "ORANGE", "ÉTÉ", "POMME", "PARAPLUIE", "LE", "BIBLIOTHÈQUE"};
    std::vector<std::string> answers;
    for (size_t i = 0; i < 40; ++i) answers.push_back(words[i % words.size()] + " " + words[(i * 3 + 1) % words.size()]);
    return answers;
}

// A whole game as level play drives the rules: a clue lookup before each
// tap, the tap judged, the completion test and the recording of the answer.
void BM_PlayFortyAnswersThroughTheRules(benchmark::State& state) {
    engine::Random::SetSeed(3);
    const std::vector<std::string> answers = FortyAnswers();
    for (auto _ : state) {
        ListWordGamePlay game(answers);
        const std::vector<std::vector<std::string>> cuts = game.CutWords();
        for (const std::vector<std::string>& pieces : cuts) {
            for (const std::string& piece : pieces) {
                benchmark::DoNotOptimize(game.GetRandomNextCutWord());
                game.AddCutWordsToAnswer(piece);
                if (!game.CheckWordComplete()) continue;
                benchmark::DoNotOptimize(game.GetWord());
                game.ValidateWordComplete();
            }
        }
        benchmark::DoNotOptimize(game.WordsCompletedIndex().size());
    }
}
BENCHMARK(BM_PlayFortyAnswersThroughTheRules)->Unit(benchmark::kMicrosecond);

// The level-play view with its services, a game of `pieces` tiles started
// and waited for until its tiles take taps.
struct LevelPlayScene {
    explicit LevelPlayScene(int pieces) {
        engine::Log::SetQuiet(true);
        // The wallet asks the purchase service for undelivered purchases at its start.
        sdk::Services::UseFakes();
        engine::PreferenceStore::Open("");
        engine::Time::Reset();
        engine::Random::SetSeed(5);
        scene = std::make_unique<engine::Scene>();
        engine::LayoutSystem::Install(*scene);
        scene->BeginBuild();
        engine::GameObject* services = scene->CreateObject("Services");
        auto* pools = services->AddComponent<zorvic::PoolManager>();
        services->AddComponent<zorvic::AnimationsManager>();
        services->AddComponent<zorvic::StoreManager>();
        game = zorvic::GameplayViewBuilder::Build(scene->Canvas(), {pools, nullptr});
        scene->EndBuild();
        zorvic::LevelBO level;
        level.index = 20;
        zorvic::ListeLevelBO list;
        list.answers = AuthoredAnswers(pieces);
        list.title = "Benchmark";
        game->Initialisation(level, list);
        for (int i = 0; i < 600 && !game->TuileInteractable(); ++i) scene->Frame(kDt);
        // Past the pop-in, as during play.
        for (int i = 0; i < 180; ++i) scene->Frame(kDt);
    }
    ~LevelPlayScene() {
        scene.reset();
        engine::PreferenceStore::Close();
    }
    std::unique_ptr<engine::Scene> scene;
    zorvic::GamePlayController* game = nullptr;
};

void BM_LayOutTheTilesOfAGame(benchmark::State& state) {
    LevelPlayScene world(static_cast<int>(state.range(0)));
    zorvic::GridGame* grid = world.game->gameObject()->GetComponent<zorvic::GridGame>();
    const std::vector<zorvic::Tuile*> tiles = world.game->Tiles()->Tuiles();
    for (auto _ : state) grid->BuildGrid(tiles, 0, true);
    state.counters["scale"] = grid->Scale();
}
BENCHMARK(BM_LayOutTheTilesOfAGame)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_LevelPlayFrame(benchmark::State& state) {
    LevelPlayScene world(40);
    for (auto _ : state) world.scene->Frame(kDt);
}
BENCHMARK(BM_LevelPlayFrame)->Unit(benchmark::kMicrosecond);

// Milliseconds to copy one frame of w x h pixels: the floor no renderer
// that writes every pixel can beat.
double FrameCopyMs(int w, int h) {
    std::vector<uint32_t> from(static_cast<size_t>(w) * h, 0x80402010u), to(from.size());
    constexpr int kRounds = 40;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        from[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

// One level-play frame, updated and drawn in full, as when the board
// moves (an unchanged frame would be skipped).
void PlayFrame(LevelPlayScene& world, engine::Renderer& renderer) {
    world.scene->Frame(kDt);
    renderer.Invalidate();
    renderer.Draw(*world.scene);
    renderer.Present();
}

// This thread's processor time, milliseconds: what a one-thread frame
// costs however loaded the machine is.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Processor milliseconds per frame of `frames` frames drawn by `renderer`.
double CpuPerFrame(LevelPlayScene& world, engine::Renderer& renderer, benchmark::IterationCount frames) {
    renderer.SyncCanvas(*world.scene);
    const double start = ThreadCpuMs();
    for (benchmark::IterationCount i = 0; i < frames; ++i) PlayFrame(world, renderer);
    return (ThreadCpuMs() - start) / static_cast<double>(std::max<benchmark::IterationCount>(1, frames));
}

// With ZORVIC_BENCH_FRAMES set to a folder, the last frame each renderer
// drew goes there as a PNG, to compare the peer's picture with ours.
void SaveFrame(engine::Renderer& renderer, LevelPlayScene& world, const char* who, const benchmark::State& state) {
    const char* folder = std::getenv("ZORVIC_BENCH_FRAMES");
    if (!folder) return;
    renderer.Invalidate();
    renderer.Draw(*world.scene);
    const std::string path = std::string(folder) + "/" + who + "_" + std::to_string(state.range(0)) + "x" +
                             std::to_string(state.range(1)) + "_" + std::to_string(state.range(3)) + ".png";
    if (!renderer.SavePng(path)) std::fprintf(stderr, "cannot save %s\n", path.c_str());
    renderer.Present();
}

// Args: frame width and height, drawing threads (0: the machine's choice),
// tiles. Reports the threads, the frame copy floor and our frame time as a
// multiple of it; with cairo, cairo's processor time for the same frames on
// one thread and, for our one-thread rows, ours as a multiple of it (both
// as processor time, so other work on the machine does not skew the ratio).
void BM_LevelPlayFrameWithRender(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const int threads = static_cast<int>(state.range(2));
    LevelPlayScene world(static_cast<int>(state.range(3)));
    engine::Renderer renderer;
    std::string error;
    if (!renderer.CreateOffscreen(w, h, &error, threads)) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer.SyncCanvas(*world.scene);
    const double floorMs = FrameCopyMs(w, h);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMs();
    for (auto _ : state) PlayFrame(world, renderer);
    const double cpuMs = (ThreadCpuMs() - cpuStart) /
                         static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    const double frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                           static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["threads"] = renderer.DrawThreads();
    state.counters["floor_ms"] = floorMs;
    state.counters["x_floor"] = frameMs / floorMs;
    state.counters["cpu_ms"] = cpuMs;
#ifdef ZORVIC_BENCH_CAIRO
    // Profiles of our frame alone leave the peer out.
    if (std::getenv("ZORVIC_BENCH_NO_PEER")) {
        SaveFrame(renderer, world, "ours", state);
        return;
    }
    engine::Renderer peer;
    peer.CreateWith(std::make_unique<bench::CairoBackend>(w, h));
    const double cairoMs = CpuPerFrame(world, peer, std::max<benchmark::IterationCount>(10, state.iterations()));
    state.counters["cairo_ms"] = cairoMs;
    if (renderer.DrawThreads() == 1) state.counters["x_cairo"] = cpuMs / cairoMs;
    SaveFrame(peer, world, "cairo", state);
#endif
    SaveFrame(renderer, world, "ours", state);
}
BENCHMARK(BM_LevelPlayFrameWithRender)
    ->ArgNames({"w", "h", "threads", "tiles"})
    ->Args({540, 960, 0, 40})
    ->Args({540, 960, 1, 40})
    ->Args({1080, 1920, 0, 40})
    ->Args({1080, 1920, 1, 10})
    ->Args({1080, 1920, 1, 40})
    ->Args({1080, 1920, 1, 120})
    ->Unit(benchmark::kMillisecond);

// A level where nothing moves: the frame is walked and found unchanged.
void BM_LevelPlayIdleFrame(benchmark::State& state) {
    LevelPlayScene world(40);
    engine::Renderer renderer;
    std::string error;
    if (!renderer.CreateOffscreen(1080, 1920, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer.SyncCanvas(*world.scene);
    size_t drawn = 0;
    for (auto _ : state) {
        world.scene->Frame(kDt);
        renderer.Draw(*world.scene);
        drawn += renderer.LastFrameSkipped() ? 0 : 1;
        renderer.Present();
    }
    state.counters["frames_drawn"] = static_cast<double>(drawn);
}
BENCHMARK(BM_LevelPlayIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
