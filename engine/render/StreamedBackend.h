#pragma once
#include <memory>

#include "engine/render/FrameBackend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// A window whose renderer is SDL's software one: our own rasteriser draws
// the frame, which reaches the window through one streaming texture. SDL's
// software geometry would be several times slower.
class StreamedBackend : public FrameBackend {
public:
    explicit StreamedBackend(SDL_Renderer* renderer);
    ~StreamedBackend() override;

    Vec2 OutputSize() const override;
    void Begin(Color clear) override;
    void Present() override;

private:
    // A frame and a texture of the window's current size.
    void Fit();

    SDL_Renderer* sdl_;
    SDL_Texture* texture_ = nullptr;
};

}  // namespace engine
