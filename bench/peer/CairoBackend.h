#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace bench {

// The peer our rasteriser is measured against: every drawing call of the
// renderer drawn by cairo into an image surface of the same size, on one
// thread. Shapes are cairo paths; soft shadows, which cairo cannot blur,
// are a solid middle with gradient bands and corners; glyph runs are the
// same cached coverage our backend keeps, laid as masks under the call's
// transform.
class CairoBackend : public engine::RenderBackend {
public:
    CairoBackend(int width, int height);
    ~CairoBackend() override;
    CairoBackend(const CairoBackend&) = delete;
    CairoBackend& operator=(const CairoBackend&) = delete;

    engine::Vec2 OutputSize() const override;
    void Begin(engine::Color clear) override;
    void SetClip(const std::optional<engine::PixelRect>& clip) override;
    void DrawShape(const engine::ShapeSpec& shape, const engine::Affine2D& m, engine::Color color) override;
    bool DrawPicture(const engine::ShapeSpec& shape, const engine::Affine2D& m, const std::string& picture,
                     engine::Color color) override;
    void DrawGlyphs(const engine::GlyphRunKey& run, engine::Vec2 topLeft, const engine::Affine2D& m,
                    engine::Color color) override;
    void Finish() override;
    void Present() override {}
    bool ReadRgba(const engine::PixelRect& area, uint8_t* out) override;
    size_t CachedRasters() const override { return masks_.size(); }
    uint64_t RastersMade() const override { return masks_.size(); }

private:
    struct SurfaceFree {
        void operator()(cairo_surface_t* s) const;
    };
    using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

    void SoftShape(const engine::ShapeSpec& shape, engine::Color color);
    cairo_surface_t* Mask(const engine::GlyphRunKey& run);
    cairo_surface_t* Picture(const std::string& name);

    int width_;
    int height_;
    Surface target_;
    cairo_t* cr_ = nullptr;
    std::map<std::string, Surface> masks_;
    std::map<std::string, Surface> pictures_;
};

}  // namespace bench
