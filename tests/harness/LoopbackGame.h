#pragma once
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Task.h"
#include "engine/platform/Clock.h"
#include "harness/GameHarness.h"
#include "harness/LoopbackWait.h"
#include "harness/ServerProcess.h"

namespace zorvic::test {

// The whole game headless and the real zorvic-server on loopback, both
// hosts of the game at the server.
class LoopbackGame {
public:
    // The harness's clock: 2026-01-01 00:00 UTC. The server is set to it.
    static constexpr int64_t kHarnessNow = 1767225600;

    explicit LoopbackGame(std::vector<std::pair<std::string, int>> stored, const std::string& lang = "en",
                          bool autoplay = false)
        : game(WithServer(server.BaseUrl(), std::move(stored), lang, autoplay)) {
        server.SetNow(kHarnessNow);
    }

    // Loopback answers take real time; frames take none of it, so each frame
    // waits a little. The bound only limits a failure.
    template <class Pred>
    bool Until(Pred pred) {
        return UntilAnswered([&](auto&& p, int frames) { return game.RunUntil(p, frames); }, pred);
    }
    template <class T>
    T Await(const engine::Task<T>& task) {
        EXPECT_TRUE(Until([&] { return task.IsReady(); }));
        return task.IsReady() ? task.Result() : T{};
    }
    // The server's clock moves with the game's.
    void SyncServerClock() { server.SetNow(engine::Clock::UnixMs() / 1000); }

    ServerProcess server;
    GameHarness game;

private:
    static GameHarness::Setup WithServer(const std::string& base, std::vector<std::pair<std::string, int>> stored,
                                         const std::string& lang, bool autoplay) {
        GameHarness::Setup setup = GameHarness::Setup::Stored(std::move(stored));
        setup.autoplay = autoplay;
        setup.settings = {{"levelContentHost", base}, {"gameApiHost", base}};
        setup.lang = lang;
        return setup;
    }
};

}  // namespace zorvic::test
