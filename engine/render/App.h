#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Renderer.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

class Renderer;
class Scene;

struct AppOptions {
    // No window: an offscreen 1080 x 1920 frame, the fixed step by default.
    bool headless = false;
    int windowWidth = 540;
    int windowHeight = 960;
    // Headless frames are the reference size unless a size was asked for.
    bool headlessSizeGiven = false;
    // Seconds per frame; headless runs default to 1/60.
    std::optional<double> fixedDt;
    uint64_t maxFrames = 0;  // 0: until quit
    // The process stops itself (SIGSTOP) once this frame is done, so a test
    // can kill it at a frame it chose; 0: never.
    uint64_t stopAtFrame = 0;
    // frame_<N>.png files, N counted from 1.
    std::string screenshotDir;
    uint64_t screenshotEvery = 0;
    std::set<uint64_t> screenshotAt;
    // Safe area in pixels, origin bottom-left, to try out notches; none: the whole screen.
    std::optional<Rect> safeArea;
    std::string title = "Zorvic";
    // Windows: GPU geometry, or our rasteriser into the window's surface.
    Renderer::WindowDraw windowDraw = Renderer::WindowDraw::Auto;
};

// The frame loop. Each frame: events (quit, resize, focus, then the event
// hook), Scene::BeginFrame, the input hook, Scene::UpdateFrame, web
// request completions, the per-frame callback, drawing, screenshots.
// Headless runs draw only the frames they save, and the last one.
// The scene gets OnApplicationFocus(true) once at launch, on frame 1 after
// its first Start calls, and then on every change of window focus. The
// loop ends at maxFrames, on the window's close or on Shell::Quit().
class App {
public:
    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // False with a readable message when the window (or the offscreen
    // frame) cannot be made.
    bool Init(const AppOptions& options, std::string* error);
    void Run(Scene& scene, std::function<void()> perFrame = {});
    // One frame; false once the loop should end.
    bool Step(Scene& scene, const std::function<void()>& perFrame = {});
    // Draws the scene as it is, without running a frame (tests, benchmarks).
    void RenderOnce(Scene& scene);
    // The last frame drawn (headless: after RenderOnce or the loop's end).
    bool SavePng(const std::string& path);

    // Every SDL event, after the app has looked at it (the input system).
    std::function<void(const SDL_Event&)> onEvent;
    // Runs between BeginFrame and UpdateFrame (input dispatch).
    std::function<void()> onInput;

    // Frames run so far; during frame N it reads N.
    uint64_t Frame() const { return frame_; }
    // The safe area in world units: the whole canvas unless overridden.
    Rect SafeArea() const;
    // Window coordinates (SDL events: origin top-left) to world units.
    Vec2 WindowToWorld(Vec2 windowPoint) const;
    Renderer& GetRenderer() { return *renderer_; }

private:
    bool InitWindow(std::string* error);
    void PollEvents(Scene& scene);
    void HandleWindowEvent(const SDL_Event& e, Scene& scene);
    void SetFocus(Scene& scene, bool focused);
    float NextDt();
    void UpdateScreen(Scene& scene);
    bool ScreenshotDue() const;
    void SaveScreenshot();
    void PaceFrame();

    AppOptions options_;
    std::unique_ptr<Renderer> renderer_;
    SDL_Window* window_ = nullptr;
    uint32_t initedSubsystems_ = 0;
    uint64_t frame_ = 0;
    uint64_t lastCounter_ = 0;
    uint64_t frameStart_ = 0;
    bool focused_ = true;
    bool quitRequested_ = false;
};

}  // namespace engine
