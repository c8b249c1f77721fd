#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/scene/GameBoot.h"
#include "game/scene/GameScene.h"

namespace zorvic::test {

// The whole game, headless: fake SDKs, a temporary data folder, the test
// clock, a fixed 1/60 s frame. Tests drive it frame by frame and look at
// what a player would see.
class GameHarness {
public:
    struct Setup {
        std::string lang = "en";
        uint64_t seed = 7;
        bool autoplay = false;
        // The desktop stand-ins of the SDKs (house ads...) instead of the fakes.
        bool desktopSdks = false;
        // The developers' debug area of the settings panel.
        bool debug = false;
        // Preference values written before the game starts.
        std::vector<std::pair<std::string, int>> ints;
        std::vector<std::pair<std::string, std::string>> strings;
        // A preference file to start from (what an earlier run left), copied in first.
        std::string prefsFrom;
        // Settings members replacing the shipped ones (e.g. a loopback host).
        nlohmann::json settings = nlohmann::json::object();
        // As --open and --clock-offset.
        std::optional<std::string> open;
        long long clockOffset = 0;

        // A fresh install with these values already stored.
        static Setup Stored(std::vector<std::pair<std::string, int>> values) {
            Setup s;
            s.ints = std::move(values);
            return s;
        }
    };

    explicit GameHarness(Setup setup);
    GameHarness() : GameHarness(Setup{}) {}
    ~GameHarness();

    engine::Scene& Scene() { return boot_->Scene(); }
    GameScene& Game() { return boot_->Game(); }
    GameBoot& Boot() { return *boot_; }
    const std::string& DataDir() const { return dataDir_; }

    // One frame: clock, input, Update, routines, physics, layout, web requests.
    void RunFrames(int count = 1);
    // Frames until pred holds; false when maxFrames ran out first.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 600);
    // Taps the centre of the object (press this frame, release the next).
    void Tap(const engine::GameObject* target);
    void Drag(engine::Vec2 from, engine::Vec2 to, int frames);

    // The first active object whose Text shows exactly this (markup removed), or null.
    engine::GameObject* FindByText(const std::string& text) const;
    std::vector<engine::GameObject*> FindAllByText(const std::string& text) const;
    // Every visible text on screen, in draw order.
    std::vector<std::string> VisibleTexts() const;
    std::string ViewName() const { return boot_->CurrentViewName(); }
    uint64_t Frames() const { return frames_; }
    // Draws the scene offscreen at 1080 x 1920 and writes a PNG; false when
    // drawing or writing failed.
    bool Screenshot(const std::string& path);
    // The same on a screen of another size: the canvas takes that shape and
    // is laid out again (two frames run) before drawing.
    bool Screenshot(const std::string& path, int width, int height);
    // Clears every stored value through a TestManager, as a test scene
    // does to play as on a fresh install.
    void StartFresh();

private:
    std::string dataDir_;
    std::unique_ptr<GameBoot> boot_;
    uint64_t frames_ = 0;
};

}  // namespace zorvic::test
