#pragma once
#include <memory>

#include "engine/render/LruCache.h"
#include "engine/render/RenderBackend.h"

struct SDL_Surface;

namespace engine {

// Draws on the CPU into an RGBA surface: no display, no GPU. Every pixel
// is shaded from the shape's distance field in the object's own space, so
// edges are anti-aliased exactly at any rotation or scale, shadows fall off
// smoothly, and turned glyphs and pictures are filtered (bilinear).
class SoftwareBackend : public RenderBackend {
public:
    SoftwareBackend(int width, int height);
    ~SoftwareBackend() override;
    bool Ok() const { return surface_ != nullptr; }
    // The frame's pixels, ARGB8888.
    const SDL_Surface* Surface() const { return surface_.get(); }

    Vec2 OutputSize() const override;
    void Begin(Color clear) override;
    void SetClip(const std::optional<PixelRect>& clip) override;
    void DrawShape(const ShapeSpec& shape, const Affine2D& m, Color color) override;
    bool DrawPicture(const ShapeSpec& shape, const Affine2D& m, const std::string& picture, Color color) override;
    void DrawGlyphs(const GlyphRunKey& run, Vec2 topLeft, const Affine2D& m, Color color) override;
    void Finish() override {}
    void Present() override { glyphs_.EndFrame(); }
    bool ReadRgba(const PixelRect& area, uint8_t* out) override;
    size_t CachedRasters() const override { return glyphs_.Count(); }
    uint64_t RastersMade() const override { return glyphs_.Inserted(); }

private:
    struct Free {
        void operator()(SDL_Surface* s) const;
    };
    using SurfacePtr = std::unique_ptr<SDL_Surface, Free>;

    const SDL_Surface* Glyphs(const GlyphRunKey& run);
    // Output pixels a local rectangle (grown by `margin` pixels) may touch, within the clip.
    PixelRect Reach(const Rect& local, float margin, const Affine2D& m) const;
    void DrawTurnedGlyphs(const SDL_Surface* glyphs, const Vec2 (&corners)[4], Color color);

    SurfacePtr surface_;
    PixelRect clip_;
    LruCache<SurfacePtr> glyphs_;
};

}  // namespace engine
