#pragma once
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/MainThread.h"
#include "engine/platform/Clock.h"
#include "game/GameTestScene.h"
#include "game/online/PlayerManager.h"
#include "game/online/TournamentManager.h"
#include "game/common/RemoteConfigManager.h"
#include "game/store/StoreManager.h"
#include "harness/LoopbackWait.h"

namespace zorvic::test {

inline constexpr const char* kPlayerSalt = "testPl4yer#1";
inline constexpr const char* kScoreSalt = "testSc0re&Salt16";
inline constexpr const char* kClaimSalt = "testCla1m%12";
// 2026-01-01 00:00:00 UTC: the test clock stands still there.
inline constexpr int kNow = 1767225600;

inline nlohmann::json OnlineSettings(const std::string& base) {
    return {{"levelContentHost", base},       {"gameApiHost", base},
            {"playerSignatureSalt", kPlayerSalt}, {"scoreSignatureSalt", kScoreSalt},
            {"claimSignatureSalt", kClaimSalt},   {"scorePlaceholderUuid", "00000000-0000-0000-0000-000000000000"}};
}

// The shipped settings (the salts the real server reads too), with both
// hosts at `base`.
inline nlohmann::json ShippedOnlineSettings(const std::string& base) {
    std::ifstream file(std::string(ZORVIC_SOURCE_DIR) + "/assets/settings.json");
    nlohmann::json settings = nlohmann::json::parse(file);
    settings["levelContentHost"] = base;
    settings["gameApiHost"] = base;
    return settings;
}

// The online services in a bare scene, talking to a server at `base`.
class OnlineWorld {
public:
    explicit OnlineWorld(const std::string& base, const std::string& lang = "en")
        : OnlineWorld(OnlineSettings(base), lang) {}
    OnlineWorld(nlohmann::json settings, const std::string& lang) : env(std::move(settings), lang) {
        engine::Clock::UseTestClock(static_cast<int64_t>(kNow) * 1000);
        engine::GameObject* services = env.scene->CreateObject("services");
        remote = services->AddComponent<RemoteConfigManager>();
        store = services->AddComponent<StoreManager>();
        players = services->AddComponent<PlayerManager>();
        tournaments = services->AddComponent<TournamentManager>();
    }
    ~OnlineWorld() {
        // Answers still in flight complete now, while the store is open.
        engine::HttpClient::Instance().CancelAll();
        Worker::HandOverAll();
        engine::Clock::UseSystemClock();
    }

    // Frames take no time here, so loopback answers are waited for in real
    // time; the bound only limits a failure.
    template <class Pred>
    bool Until(Pred pred) {
        return UntilAnswered([&](auto&& p, int frames) { return env.FramesUntil(p, frames); }, pred);
    }
    template <class T>
    T Await(const engine::Task<T>& task) {
        EXPECT_TRUE(Until([&] { return task.IsReady(); }));
        return task.IsReady() ? task.Result() : T{};
    }
    bool AwaitUpdate(const engine::RoutineHandle& handle) {
        return Until([&] { return handle.IsDone(); });
    }

    GameTestScene env;
    RemoteConfigManager* remote = nullptr;
    StoreManager* store = nullptr;
    PlayerManager* players = nullptr;
    TournamentManager* tournaments = nullptr;
};

}  // namespace zorvic::test
