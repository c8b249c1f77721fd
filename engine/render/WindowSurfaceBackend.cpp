#include "engine/render/WindowSurfaceBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>

namespace engine {

std::unique_ptr<WindowSurfaceBackend> WindowSurfaceBackend::Create(SDL_Window* window) {
    // SDL would otherwise carry the surface to the screen through a GL
    // texture, the very upload this backend exists to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    std::unique_ptr<WindowSurfaceBackend> backend(new WindowSurfaceBackend(window));
    if (!backend->Fit()) return nullptr;
    return backend;
}

bool WindowSurfaceBackend::Fit() {
    // The same surface until the window is resized; then SDL frees the old one.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    // A new surface may reuse the old one's addresses: the pixels' place and
    // shape are what the frame depends on.
    const Layout layout = surface ? Layout{surface->pixels, surface->w, surface->h, surface->pitch} : Layout{};
    if (surface && frame_ && layout == layout_) return true;
    surface_ = surface;
    layout_ = layout;
    if (surface) {
        auto onSurface = std::make_unique<SoftwareBackend>(surface);
        if (onSurface->Ok()) {
            frame_ = std::move(onSurface);
            direct_ = true;
            return true;
        }
    }
    // Drawn aside: copied in, or kept until the window has a surface again.
    const int w = surface ? surface->w : std::max(1, static_cast<int>(OutputSize().x));
    const int h = surface ? surface->h : std::max(1, static_cast<int>(OutputSize().y));
    if (direct_ || !frame_ || frame_->OutputSize().x != static_cast<float>(w) ||
        frame_->OutputSize().y != static_cast<float>(h))
        frame_ = std::make_unique<SoftwareBackend>(w, h);
    direct_ = false;
    return surface && frame_->Ok();
}

Vec2 WindowSurfaceBackend::OutputSize() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void WindowSurfaceBackend::Begin(Color clear) {
    Fit();
    frame_->Begin(clear);
}

void WindowSurfaceBackend::Present() {
    const SDL_Surface* pixels = frame_->Surface();
    if (surface_) {
        if (!direct_ && pixels) SDL_BlitSurface(const_cast<SDL_Surface*>(pixels), nullptr, surface_, nullptr);
        SDL_UpdateWindowSurface(window_);
    }
    frame_->Present();
}

}  // namespace engine
