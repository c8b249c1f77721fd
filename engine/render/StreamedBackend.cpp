/*
 * Draws each frame on the CPU and shows it through an SDL renderer. Begin makes the frame and the
 * texture match the output size, the draw calls go to that frame, and Present uploads its pixels.
 */
#include "engine/render/StreamedBackend.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"

namespace engine {

StreamedBackend::StreamedBackend(SDL_Renderer* renderer) : sdl_(renderer) { Fit(); }

StreamedBackend::~StreamedBackend() {
    // The texture goes first: destroying the renderer frees its textures as well, so the other
    // order would touch a freed one.
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(sdl_);
}

Vec2 StreamedBackend::OutputSize() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void StreamedBackend::Fit() {
    const Vec2 size = OutputSize();
    const int w = std::max(1, static_cast<int>(size.x));
    const int h = std::max(1, static_cast<int>(size.y));
    if (frame_ && frame_->Surface() && frame_->Surface()->w == w && frame_->Surface()->h == h) return;
    // A new size also drops the old frame's cached rasters and its clip.
    frame_ = std::make_unique<SoftwareBackend>(w, h);
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture_) Log::Warning(std::string("Renderer: cannot create the frame texture: ") + SDL_GetError());
}

void StreamedBackend::Begin(Color clear) {
    Fit();
    frame_->Begin(clear);
}

void StreamedBackend::Present() {
    const SDL_Surface* pixels = frame_->Surface();
    if (texture_ && pixels) {
        SDL_UpdateTexture(texture_, nullptr, pixels->pixels, pixels->pitch);
        SDL_RenderCopy(sdl_, texture_, nullptr, nullptr);
        SDL_RenderPresent(sdl_);
    }
    frame_->Present();
}

}  // namespace engine
