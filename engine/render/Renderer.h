#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/CanvasScaler.h"

struct SDL_Window;

namespace engine {

class RenderBackend;
class Scene;

// Draws the scene tree under Scene::Canvas(): depth first in child order,
// inactive objects skipped, every Image and Text with its world transform
// and its alpha times the CanvasGroups above it, RectMask2D clipping its
// subtree. Targets a window (SDL_RenderGeometry on its renderer) or an
// offscreen RGBA surface drawn on the CPU, which needs no display.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // An RGBA surface of this many pixels, drawn by drawThreads threads
    // (0: as many as the machine has cores, a few at most).
    bool CreateOffscreen(int width, int height, std::string* error, int drawThreads = 0);
    // How a window is drawn: by the GPU through SDL's geometry, or by our
    // rasteriser into the window's surface. Auto takes the rasteriser when
    // the only OpenGL is a software one (llvmpipe, softpipe, swrast), which
    // would spend far more of the processor on the same frame.
    enum class WindowDraw { Auto, Cpu, Gpu };
    // Accelerated with vsync when possible, else software. The choice is
    // logged; ZORVIC_WINDOW_DRAW (auto, cpu, gpu) stands in for an Auto `draw`.
    bool CreateForWindow(SDL_Window* window, std::string* error, WindowDraw draw = WindowDraw::Auto);
    // "auto", "cpu" or "gpu"; none for anything else.
    static std::optional<WindowDraw> ParseWindowDraw(const std::string& name);
    // Draws through the caller's target (a peer drawing library, in benchmarks).
    void CreateWith(std::unique_ptr<RenderBackend> backend);
    bool IsVsync() const;

    // Output size in pixels; follows the window.
    Vec2 PixelSize() const;
    // The mapping for the current output size.
    CanvasScaler Scaler() const;
    // Gives the scene the canvas size the output calls for.
    void SyncCanvas(Scene& scene);

    // Clears and draws the frame (not yet shown).
    void Draw(Scene& scene);
    // Shows the drawn frame (window) and frees textures gone unused.
    void Present();
    // The last Draw found the frame unchanged and left the target alone.
    bool LastFrameSkipped() const;
    // The next Draw draws in full (the window lost its pixels).
    void Invalidate();
    // The drawn frame as a PNG; call between Draw and Present.
    bool SavePng(const std::string& path);
    // A pixel of the drawn frame, SDL coordinates (origin top-left).
    Color ReadPixel(int x, int y);
    // The whole frame, RGBA bytes row by row from the top; empty on failure.
    std::vector<uint8_t> ReadFrame();

    // SDL pixels (origin top-left) to world units and back.
    Vec2 ScreenToWorld(Vec2 pixelTopLeft) const;
    Vec2 WorldToScreen(Vec2 world) const;

    Color clearColor = Color::Black();

    // Threads the frame is drawn by: 1 for a window drawn through SDL's renderer.
    int DrawThreads() const;

    // Cached rasters (glyph runs, pictures), for tests and benchmarks.
    size_t CachedTextures() const;
    uint64_t TexturesCreated() const;

private:
    // A skipped frame on a target that does not keep it is drawn before reading.
    void EnsureDrawn();
    // Draws through `backend` from now on.
    void Adopt(std::unique_ptr<RenderBackend> backend, int drawThreads);
    // Our rasteriser into the window's surface; false when it has none.
    bool UseWindowSurface(SDL_Window* window, const std::string& why);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
