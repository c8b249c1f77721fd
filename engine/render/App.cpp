#include "engine/render/App.h"

#include <SDL2/SDL.h>

#include <csignal>
#include <cstdio>
#include <csignal>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/StartupTimes.h"
#include "engine/core/Scene.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Shell.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#if defined(__EMSCRIPTEN__)
#include "engine/platform/web/WebPage.h"
#endif

namespace engine {
namespace {
constexpr float kFirstFrameDt = 1.0f / 60;
// A long stall (debugger, window drag) must not fling the animations.
constexpr float kMaxDt = 0.1f;
constexpr double kTargetFrameSeconds = 1.0 / 60;
}  // namespace

App::App() : renderer_(std::make_unique<Renderer>()) {}

App::~App() {
    // The renderer goes before its window.
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (initedSubsystems_) SDL_QuitSubSystem(initedSubsystems_);
}

bool App::Init(const AppOptions& options, std::string* error) {
    options_ = options;
    if (!options_.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options_.screenshotDir, ec);
        if (ec) {
            if (error) *error = "cannot create the screenshot folder " + options_.screenshotDir + ": " + ec.message();
            return false;
        }
    }
    if (!options_.headless) return InitWindow(error);
    // Events only, so Ctrl+C still ends the loop cleanly; no display is touched.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) initedSubsystems_ |= SDL_INIT_EVENTS;
    if (!options_.fixedDt) options_.fixedDt = 1.0 / 60;
    if (options_.headlessSizeGiven)
        return renderer_->CreateOffscreen(options_.windowWidth, options_.windowHeight, error);
    const Vec2 size = CanvasScaler::kReferenceSize;
    return renderer_->CreateOffscreen(static_cast<int>(size.x), static_cast<int>(size.y), error);
}

bool App::InitWindow(std::string* error) {
    // SDL falls back to its invisible "offscreen" and "dummy" drivers when no
    // display is reachable: a window there is one nobody can see (unless a
    // test asked for that driver by name).
    const char* driver = nullptr;
    bool invisible = false;
#if defined(__EMSCRIPTEN__)
    // Keys reach SDL from the canvas only: the page's text field hands its
    // typing over itself, and would otherwise arrive twice.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        driver = SDL_GetCurrentVideoDriver();
        invisible = driver && !SDL_getenv("SDL_VIDEODRIVER") &&
                    (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
    }
    if (!driver || invisible || SDL_GetNumVideoDisplays() < 1) {
        const std::string why = invisible ? std::string("only the ") + driver + " video driver works" : SDL_GetError();
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (error) *error = "no display available (" + why + "); run with --headless to play without a window";
        return false;
    }
    initedSubsystems_ |= SDL_INIT_VIDEO;
#if defined(__EMSCRIPTEN__)
    // The canvas fills the page; SDL follows the page's resizes from here.
    const Vec2 viewport = web::WebPage::ViewportSize();
    options_.windowWidth = static_cast<int>(viewport.x);
    options_.windowHeight = static_cast<int>(viewport.y);
#endif
    window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options_.windowWidth, options_.windowHeight,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        if (error) *error = std::string("cannot open the window: ") + SDL_GetError();
        return false;
    }
    return renderer_->CreateForWindow(window_, error, options_.windowDraw);
}

void App::Run(Scene& scene, std::function<void()> perFrame) {
#if defined(__EMSCRIPTEN__)
    // The browser paces the frames; this never returns.
    if (!options_.headless) web::WebPage::RunFrames([this, &scene, perFrame] { return Step(scene, perFrame); });
#endif
    while (Step(scene, perFrame)) {
    }
}

bool App::Step(Scene& scene, const std::function<void()>& perFrame) {
    PollEvents(scene);
    if (quitRequested_ || Shell::QuitRequested()) return false;
    ++frame_;
    frameStart_ = SDL_GetPerformanceCounter();
    UpdateScreen(scene);
    scene.BeginFrame(NextDt());
    if (onInput) onInput();
    scene.UpdateFrame();
    if (frame_ == 1) scene.SendApplicationFocus(true);
    HttpClient::Instance().Poll();
    if (perFrame) perFrame();
    const bool lastFrame = (options_.maxFrames > 0 && frame_ >= options_.maxFrames) || quitRequested_ ||
                           Shell::QuitRequested();
    const bool keep = ScreenshotDue();
    // Nobody sees a headless frame that is not kept: draw only those, the
    // first (the launch's first presented frame) and the last one, for
    // SavePng after the loop.
    if (!options_.headless || keep || lastFrame || frame_ == 1) {
        renderer_->Draw(scene);
        if (keep) SaveScreenshot();
        renderer_->Present();
        // The second frame is the first to hand a tap to the screen the first one opened.
        if (frame_ <= 2) StartupTimes::Mark(frame_ == 1 ? "first_frame" : "first_interactive");
    }
    PaceFrame();
    if (options_.stopAtFrame > 0 && frame_ == options_.stopAtFrame) std::raise(SIGSTOP);
    return !lastFrame;
}

void App::RenderOnce(Scene& scene) {
    UpdateScreen(scene);
    renderer_->Draw(scene);
    renderer_->Present();
}

bool App::SavePng(const std::string& path) { return renderer_->SavePng(path); }

void App::PollEvents(Scene& scene) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: quitRequested_ = true; break;
            case SDL_WINDOWEVENT: HandleWindowEvent(e, scene); break;
            case SDL_APP_WILLENTERBACKGROUND: SetFocus(scene, false); break;
            case SDL_APP_DIDENTERFOREGROUND: SetFocus(scene, true); break;
            default: break;
        }
        if (onEvent) onEvent(e);
    }
}

void App::HandleWindowEvent(const SDL_Event& e, Scene& scene) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreen(scene); break;
        // The window's pixels were lost: the next frame is drawn in full.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED: renderer_->Invalidate(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocus(scene, true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: SetFocus(scene, false); break;
#if defined(__EMSCRIPTEN__)
        // A hidden tab is a phone app sent to the background.
        case SDL_WINDOWEVENT_HIDDEN: SetFocus(scene, false); break;
        case SDL_WINDOWEVENT_SHOWN: SetFocus(scene, true); break;
#endif
        default: break;
    }
}

void App::SetFocus(Scene& scene, bool focused) {
    // Before the launch call the scene has not been told anything yet;
    // afterwards only real changes count (focus events come in pairs).
    if (frame_ == 0 || focused == focused_) return;
    focused_ = focused;
    scene.SendApplicationFocus(focused);
}

float App::NextDt() {
    if (options_.fixedDt) return static_cast<float>(*options_.fixedDt);
    const uint64_t now = SDL_GetPerformanceCounter();
    const uint64_t last = lastCounter_;
    lastCounter_ = now;
    if (last == 0) return kFirstFrameDt;
    const double dt = static_cast<double>(now - last) / static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<float>(std::min(dt, static_cast<double>(kMaxDt)));
}

void App::UpdateScreen(Scene& scene) {
    renderer_->SyncCanvas(scene);
    const Vec2 pixels = renderer_->PixelSize();
    Rect whole{0, 0, pixels.x, pixels.y};
#if defined(__EMSCRIPTEN__)
    if (!options_.headless) whole = web::WebPage::SafeArea(pixels);
#endif
    Screen::Set(static_cast<int>(pixels.x), static_cast<int>(pixels.y), options_.safeArea.value_or(whole));
}

Rect App::SafeArea() const {
    const CanvasScaler s = renderer_->Scaler();
    if (!options_.safeArea) return {0, 0, s.canvasSize.x, s.canvasSize.y};
    const Rect& p = *options_.safeArea;
    return {p.x / s.scale, p.y / s.scale, p.width / s.scale, p.height / s.scale};
}

Vec2 App::WindowToWorld(Vec2 windowPoint) const {
    const Vec2 pixels = renderer_->PixelSize();
    int w = 0;
    int h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    // High-density screens have more pixels than window points.
    const Vec2 ratio = (w > 0 && h > 0) ? Vec2{pixels.x / static_cast<float>(w), pixels.y / static_cast<float>(h)}
                                        : Vec2{1, 1};
    return renderer_->ScreenToWorld({windowPoint.x * ratio.x, windowPoint.y * ratio.y});
}

bool App::ScreenshotDue() const {
    if (options_.screenshotDir.empty()) return false;
    const bool every = options_.screenshotEvery > 0 && frame_ % options_.screenshotEvery == 0;
    return every || options_.screenshotAt.count(frame_) > 0;
}

void App::SaveScreenshot() {
    // Zero-padded so a folder listing sorts in frame order.
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%06llu.png", static_cast<unsigned long long>(frame_));
    const std::string path = options_.screenshotDir + name;
    if (!renderer_->SavePng(path)) Log::Warning("App: cannot write the screenshot " + path + ": " + SDL_GetError());
}

void App::PaceFrame() {
    // Without vsync a window would spin the CPU, and vsync does not wait for
    // a frame left undrawn; headless runs go flat out.
#if defined(__EMSCRIPTEN__)
    return;  // requestAnimationFrame paces the page
#endif
    if (options_.headless || (renderer_->IsVsync() && !renderer_->LastFrameSkipped())) return;
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < kTargetFrameSeconds) SDL_Delay(static_cast<Uint32>((kTargetFrameSeconds - spent) * 1000));
}

}  // namespace engine
