// Zorvic: command line, boot, frame loop, state report.
#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StartupTimes.h"
#include "engine/platform/Allocator.h"
#include "engine/platform/Culture.h"
#include "engine/render/App.h"
#include "game/scene/GameBoot.h"
#include "game/scene/Showcase.h"
#include "game/shell/LaunchOptions.h"
#if defined(__EMSCRIPTEN__)
#include "engine/platform/web/PersistentStorage.h"
#include "engine/platform/web/WebPage.h"
#endif

namespace {

engine::AppOptions ToAppOptions(const zorvic::LaunchOptions& o) {
    engine::AppOptions a;
    a.headless = o.headless;
    a.windowWidth = o.windowWidth;
    a.windowHeight = o.windowHeight;
    a.headlessSizeGiven = o.windowGiven;
    a.fixedDt = o.fixedDt;
    a.maxFrames = static_cast<uint64_t>(o.frames);
    a.stopAtFrame = static_cast<uint64_t>(o.stopAtFrame);
    a.screenshotDir = o.screenshotDir.value_or("");
    a.screenshotEvery = static_cast<uint64_t>(o.screenshotEvery);
    for (long long f : o.screenshotAt) a.screenshotAt.insert(static_cast<uint64_t>(f));
    if (o.safeArea) a.safeArea = engine::Rect{(*o.safeArea)[0], (*o.safeArea)[1], (*o.safeArea)[2], (*o.safeArea)[3]};
    return a;
}

bool WriteState(const std::string& path, const nlohmann::ordered_json& state) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return false;
    out << state.dump(2) << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    engine::StartupTimes::Mark("main");
    engine::Allocator::Configure();
#if defined(__EMSCRIPTEN__)
    // Before anything opens the store: each commit reaches the browser's storage.
    engine::web::PersistentStorage::FlushAfterEachCommit();
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = zorvic::LaunchOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "zorvic: %s\n\n%s", error.c_str(), zorvic::LaunchOptions::Usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(zorvic::LaunchOptions::Usage().c_str(), stdout);
        return 0;
    }
    if (options->lang && !engine::Culture::Normalize(*options->lang)) {
        std::fprintf(stderr, "zorvic: bad value for --lang: '%s' (expected a code such as en, fr or pt-BR)\n",
                     options->lang->c_str());
        return 2;
    }
    engine::Log::SetConsoleLevel(options->verbose ? engine::Log::Level::Info : engine::Log::Level::Warning);
    if (auto problem = options->CheckFiles()) {
        std::fprintf(stderr, "zorvic: %s\n", problem->c_str());
        return 2;
    }
    if (options->headless) {
        // No display and no sound card needed.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    }

    if (!options->showcase) zorvic::GameBoot::StartPreloads(*options);
    // Whichever way main returns, the workers are done before exit tears down
    // the libraries they use.
    struct Preloads {
        ~Preloads() { zorvic::GameBoot::FinishPreloads(); }
    } preloads;
    engine::App app;
    if (!app.Init(ToAppOptions(*options), &error)) {
        std::fprintf(stderr, "zorvic: %s\n", error.c_str());
        return 1;
    }

    if (options->showcase) {
        zorvic::Showcase showcase;
        app.Run(showcase.Scene());
        return 0;
    }

    engine::StartupTimes::Mark("display");
    zorvic::GameBoot boot({*options, false, false});
    engine::StartupTimes::Mark("boot");
    app.onEvent = [&](const SDL_Event& e) {
        boot.Input().HandleSdlEvent(e, [&](engine::Vec2 p) { return app.WindowToWorld(p); });
    };
    app.onInput = [&] { boot.Input().Dispatch(boot.Scene()); };
#if defined(__EMSCRIPTEN__)
    // window.zorvic.state(): what --state-out writes, read while the game runs.
    engine::web::WebPage::SetStateSource([&] {
        nlohmann::ordered_json state = boot.State(app.Frame());
        for (const auto& [phase, ms] : engine::StartupTimes::Phases()) state["startup_ms"][phase] = ms;
        return state.dump();
    });
    engine::web::WebPage::Started();
#endif
    app.Run(boot.Scene());

    nlohmann::ordered_json state = boot.ShutdownAndReport(app.Frame());
    for (const auto& [phase, ms] : engine::StartupTimes::Phases()) state["startup_ms"][phase] = ms;
    if (options->stateOut && !WriteState(*options->stateOut, state)) {
        std::fprintf(stderr, "zorvic: cannot write %s\n", options->stateOut->c_str());
        return 1;
    }
    return 0;
}
