#pragma once
#include <memory>

#include "engine/render/FrameBackend.h"

struct SDL_Window;

namespace engine {

// A window on a machine whose only OpenGL is a software one: our own
// rasteriser, on its drawing threads, paints the window's own surface,
// which SDL hands to the display as it is (no texture upload, no GL).
// Where the surface's pixels are not 32-bit RGB, the frame is drawn aside
// and copied in.
class WindowSurfaceBackend : public FrameBackend {
public:
    // Null, with SDL's reason, when the window has no surface.
    static std::unique_ptr<WindowSurfaceBackend> Create(SDL_Window* window);
    int Threads() const { return frame_->Threads(); }

    Vec2 OutputSize() const override;
    void Begin(Color clear) override;
    void Present() override;

private:
    explicit WindowSurfaceBackend(SDL_Window* window) : window_(window) {}
    // A frame on the window's current surface; false when it has none.
    bool Fit();

    SDL_Window* window_;
    SDL_Surface* surface_ = nullptr;
    struct Layout {
        void* pixels = nullptr;
        int w = 0, h = 0, pitch = 0;
        bool operator==(const Layout&) const = default;
    };
    Layout layout_;
    // Drawn straight into the surface's pixels, or aside and copied.
    bool direct_ = false;
};

}  // namespace engine
