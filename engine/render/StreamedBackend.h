#pragma once
#include <memory>

#include "engine/render/SoftwareBackend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// A window whose renderer is SDL's software one: our own rasteriser draws
// the frame, which reaches the window through one streaming texture. SDL's
// software geometry would be several times slower.
class StreamedBackend : public RenderBackend {
public:
    explicit StreamedBackend(SDL_Renderer* renderer);
    ~StreamedBackend() override;

    Vec2 OutputSize() const override;
    void Begin(Color clear) override;
    void SetClip(const std::optional<PixelRect>& clip) override { frame_->SetClip(clip); }
    void DrawShape(const ShapeSpec& shape, const Affine2D& m, Color color) override { frame_->DrawShape(shape, m, color); }
    bool DrawPicture(const ShapeSpec& shape, const Affine2D& m, const std::string& picture, Color color) override {
        return frame_->DrawPicture(shape, m, picture, color);
    }
    void DrawGlyphs(const GlyphRunKey& run, Vec2 topLeft, const Affine2D& m, Color color) override {
        frame_->DrawGlyphs(run, topLeft, m, color);
    }
    void Finish() override { frame_->Finish(); }
    void Present() override;
    bool ReadRgba(const PixelRect& area, uint8_t* out) override { return frame_->ReadRgba(area, out); }
    size_t CachedRasters() const override { return frame_->CachedRasters(); }
    uint64_t RastersMade() const override { return frame_->RastersMade(); }

private:
    // A frame and a texture of the window's current size.
    void Fit();

    SDL_Renderer* sdl_;
    std::unique_ptr<SoftwareBackend> frame_;
    SDL_Texture* texture_ = nullptr;
};

}  // namespace engine
