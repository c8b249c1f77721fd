#pragma once
#include <memory>

#include "engine/render/SoftwareBackend.h"

namespace engine {

// A window whose frame our rasteriser draws: the drawing calls go to that
// frame; how it reaches the screen is the subclass's.
class FrameBackend : public RenderBackend {
public:
    void SetClip(const std::optional<PixelRect>& clip) override { frame_->SetClip(clip); }
    void DrawShape(const ShapeSpec& shape, const Affine2D& m, Color color) override { frame_->DrawShape(shape, m, color); }
    bool DrawPicture(const ShapeSpec& shape, const Affine2D& m, const std::string& picture, Color color) override {
        return frame_->DrawPicture(shape, m, picture, color);
    }
    void DrawGlyphs(const GlyphRunKey& run, Vec2 topLeft, const Affine2D& m, Color color) override {
        frame_->DrawGlyphs(run, topLeft, m, color);
    }
    void Finish() override { frame_->Finish(); }
    bool ReadRgba(const PixelRect& area, uint8_t* out) override { return frame_->ReadRgba(area, out); }
    size_t CachedRasters() const override { return frame_->CachedRasters(); }
    uint64_t RastersMade() const override { return frame_->RastersMade(); }

protected:
    std::unique_ptr<SoftwareBackend> frame_;
};

}  // namespace engine
