#pragma once
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace zorvic {

// What the command line asked for.
struct LaunchOptions {
    bool headless = false;
    bool autoplay = false;
    bool help = false;
    std::optional<std::string> lang;
    std::optional<std::string> dataDir;
    std::optional<std::string> cacheDir;
    // Seconds the start waits for a preference file another program holds.
    double storeWait = 20;
    std::optional<std::string> assetsDir;
    std::optional<std::string> configFile;
    std::optional<unsigned long long> seed;
    std::optional<double> fixedDt;
    long long frames = 0;  // 0: run until quit
    long long stopAtFrame = 0;  // 0: never
    std::optional<std::string> screenshotDir;
    int screenshotEvery = 0;
    std::set<long long> screenshotAt;
    std::optional<std::string> stateOut;
    int windowWidth = 540;
    int windowHeight = 960;
    // --window was given: headless runs then draw frames of that size.
    bool windowGiven = false;
    bool verbose = false;
    // How a window is drawn (--draw); Auto also reads ZORVIC_WINDOW_DRAW.
    engine::Renderer::WindowDraw draw = engine::Renderer::WindowDraw::Auto;
    // Test notches: x,y,w,h in canvas units.
    std::optional<std::vector<float>> safeArea;
    bool showcase = false;
    // The developers' debug area in the settings panel.
    bool debug = false;
    // Seconds added to the game's clock, to see timed gifts without waiting.
    long long clockOffset = 0;
    // A screen to open once start-up is done (see OpenableViews).
    std::optional<std::string> open;

    // Parses argv; on a bad flag or value returns none and sets error.
    static std::optional<LaunchOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage();
    // Files the flags name that cannot be used (a --config file that cannot
    // be read, an --assets folder without a level catalogue): the message to
    // stop with; none when the run can start.
    std::optional<std::string> CheckFiles() const;
    // The names --open takes.
    static const std::vector<std::string>& OpenableViews();
};

}  // namespace zorvic
