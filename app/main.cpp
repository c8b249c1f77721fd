// Zorvic: command line, boot, frame loop, state report.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StartupTimes.h"
#include "engine/platform/Allocator.h"
#include "engine/platform/Culture.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Storage.h"
#include "engine/render/App.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scene/GameBoot.h"
#include "game/scene/Showcase.h"
#include "game/scene/Style.h"
#include "game/scene/UiKit.h"
#include "game/common/LaunchOptions.h"
#include "game/common/LocalizationManager.h"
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
    a.windowDraw = o.draw;
    a.maxFrames = static_cast<uint64_t>(o.frames);
    a.stopAtFrame = static_cast<uint64_t>(o.stopAtFrame);
    a.screenshotDir = o.screenshotDir.value_or("");
    a.screenshotEvery = static_cast<uint64_t>(o.screenshotEvery);
    for (long long f : o.screenshotAt) a.screenshotAt.insert(static_cast<uint64_t>(f));
    if (o.safeArea) a.safeArea = engine::Rect{(*o.safeArea)[0], (*o.safeArea)[1], (*o.safeArea)[2], (*o.safeArea)[3]};
    return a;
}

// Replaces the file at path with the state, indented by two spaces. Returns false when the file
// cannot be opened, which main turns into exit code 1.
bool WriteState(const std::string& path, const nlohmann::ordered_json& state) {
    std::ofstream out(path, std::ios::trunc);
    if (!out) return false;
    out << state.dump(2) << "\n";
    return static_cast<bool>(out);
}

bool QuitAsked() {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT) return true;
    return false;
}

// The preference file is held by another program (a backup tool, a second
// copy of the game): the game shows that it is loading and tries again,
// never starting on an empty store. Past the wait the player is told, and
// nothing starts, so nothing is credited or confirmed. False: do not start.
bool WaitForStore(engine::App& app, const zorvic::LaunchOptions& o) {
    engine::Log::OpenFile(engine::Storage::DataDir() + "/zorvic.log");
    engine::PreferenceStore::Open(zorvic::GameBoot::StorePath());
    engine::PreferenceStore& store = engine::PreferenceStore::Instance();
    if (!store.WaitingForFile()) return true;
    if (o.lang) engine::Culture::SetOverride(*o.lang);
    engine::Scene screen;
    screen.Canvas()->AddComponent<engine::Image>()->color = zorvic::Style::Background;
    auto* box = zorvic::UiKit::Box(screen.Canvas(), "Message", {900, 600}, {0, 0});
    engine::Text* text = zorvic::UiKit::Label(box, zorvic::LocalizationManager::GetString("notices.store-loading"), 60,
                                              zorvic::Style::TextLight);
    text->wrap = true;
    // With --screenshot-dir the screen is kept as store-wait.png, as it changes.
    const auto show = [&] {
        app.RenderOnce(screen);
        if (o.screenshotDir) app.SavePng(*o.screenshotDir + "/store-wait.png");
    };
    show();
    const auto start = std::chrono::steady_clock::now();
    while (!store.TryOpenAgain()) {
        if (QuitAsked()) return false;
        if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(o.storeWait)) {
            const std::string told = zorvic::LocalizationManager::GetString("notices.store-held");
            engine::Log::Error("zorvic: gave up waiting for " + zorvic::GameBoot::StorePath() + "; nothing started");
            text->SetText(told);
            show();
            if (o.headless) {
                std::fprintf(stderr, "zorvic: %s\n", told.c_str());
                return false;
            }
            while (!QuitAsked()) {
                app.RenderOnce(screen);
                SDL_Delay(100);
            }
            return false;
        }
        app.RenderOnce(screen);
        SDL_Delay(100);
    }
    engine::Log::Info("zorvic: the preference file is free again");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    engine::StartupTimes::Mark("main");
    engine::Allocator::Configure();
#if defined(__EMSCRIPTEN__)
    // Before anything opens the store: each commit reaches the browser's storage.
    engine::web::PersistentStorage::FlushAfterEachCommit();
    // What waits for a durable commit (a purchase's confirmation) waits for IndexedDB too.
    engine::PreferenceStore::SetDurableGate(engine::web::PersistentStorage::WhenStored);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<zorvic::LaunchOptions> options = zorvic::LaunchOptions::Parse(args, error);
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
    engine::AppOptions appOptions = ToAppOptions(*options);
    if (!app.Init(appOptions, &error)) {
        std::fprintf(stderr, "zorvic: %s\n", error.c_str());
#if defined(__EMSCRIPTEN__)
        engine::web::WebPage::StartFailed(error);
#endif
        return 1;
    }

    if (options->showcase) {
        zorvic::Showcase showcase;
        app.Run(showcase.Scene());
        return 0;
    }

    engine::StartupTimes::Mark("display");
    if (!WaitForStore(app, *options)) {
        engine::PreferenceStore::Close();
        return 1;
    }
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
    // A run stopped to be killed (--stop-at-frame) stops with every write
    // landed and logged, so the kill tests read a store and a log that agree.
    const auto stopAt = static_cast<uint64_t>(options->stopAtFrame);
    app.Run(boot.Scene(), [&] {
        if (stopAt > 0 && app.Frame() == stopAt) engine::PreferenceStore::Instance().Flush();
    });

    nlohmann::ordered_json state = boot.ShutdownAndReport(app.Frame());
    for (const auto& [phase, ms] : engine::StartupTimes::Phases()) state["startup_ms"][phase] = ms;
    if (options->stateOut && !WriteState(*options->stateOut, state)) {
        std::fprintf(stderr, "zorvic: cannot write %s\n", options->stateOut->c_str());
        return 1;
    }
    return 0;
}
