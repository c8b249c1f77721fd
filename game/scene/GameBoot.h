#pragma once
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/common/LaunchOptions.h"

namespace zorvic {

class GameScene;

// Everything a run of the game needs before its first frame, in order:
// folders, log file, preference store, settings, language, random seed,
// the SDK stand-ins, then the scene. Used by main and by the test harness.
class GameBoot {
public:
    struct Config {
        LaunchOptions options;
        // Tests use the SDK fakes; the game uses the desktop stand-ins.
        bool fakeSdks = false;
        // Tests keep the preference store in memory.
        bool memoryPreferences = false;
    };

    explicit GameBoot(Config config);
    // What the first screen needs and a worker can read meanwhile (the level
    // catalogue), started before the display opens and the game boots.
    static void StartPreloads(const LaunchOptions& options);
    // Waits for what the preloads' workers still do; before the process exits.
    static void FinishPreloads();
    // The preference file of the data folder.
    static std::string StorePath();
    ~GameBoot();

    engine::Scene& Scene() { return *scene_; }
    engine::Input& Input() { return *input_; }
    GameScene& Game() { return *game_; }
    const Config& GetConfig() const { return config_; }

    // The name of the full-screen view shown now ("GamePlay", "Home"...).
    std::string CurrentViewName() const;
    // "daily" or "short" while the gift popup shows, else "none".
    std::string GiftPopupName() const;
    // What the run shows now (views, progress, coins).
    nlohmann::ordered_json State(uint64_t frames) const;
    // Ends the run, so that what the scene stores while shutting down lands
    // first, and reports State with the stored values read afterwards: what
    // --state-out writes. Scene() and Game() are gone after it.
    nlohmann::ordered_json ShutdownAndReport(uint64_t frames);

private:
    Config config_;
    std::unique_ptr<engine::Scene> scene_;
    std::unique_ptr<engine::Input> input_;
    std::unique_ptr<GameScene> game_;
};

}  // namespace zorvic
