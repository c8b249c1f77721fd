#pragma once
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

// Takes a frame's drawing calls instead of drawing them, so that a frame
// identical to the one on screen can be left undrawn; replays them onto the
// real target otherwise.
class FrameRecorder : public RenderBackend {
public:
    explicit FrameRecorder(RenderBackend& target) : target_(target) {}

    // True when the calls recorded since Begin are those of the last
    // replayed frame, cleared with the same colour to the same output size.
    bool SameAsReplayed() const { return replayedValid_ && signature_ == replayed_; }
    // Draws the recorded frame on the target (Begin to Finish).
    void Replay();
    // The next frame is drawn whatever it holds (the target lost its pixels).
    void Invalidate() { replayedValid_ = false; }

    Vec2 OutputSize() const override { return target_.OutputSize(); }
    void Begin(Color clear) override;
    void SetClip(const std::optional<PixelRect>& clip) override;
    void DrawShape(const ShapeSpec& shape, const Affine2D& m, Color color) override;
    // Always true here: the replay falls back to the shape itself when the
    // target has no such picture, as a direct draw would.
    bool DrawPicture(const ShapeSpec& shape, const Affine2D& m, const std::string& picture, Color color) override;
    void DrawGlyphs(const GlyphRunKey& run, Vec2 topLeft, const Affine2D& m, Color color) override;
    void Finish() override {}
    void Present() override { target_.Present(); }
    bool ReadRgba(const PixelRect& area, uint8_t* out) override { return target_.ReadRgba(area, out); }
    bool IsVsync() const override { return target_.IsVsync(); }
    bool KeepsFrame() const override { return target_.KeepsFrame(); }
    size_t CachedRasters() const override { return target_.CachedRasters(); }
    uint64_t RastersMade() const override { return target_.RastersMade(); }

private:
    struct Op {
        enum class Kind { Clip, Shape, Picture, Glyphs } kind;
        ShapeSpec shape;
        Affine2D m;
        Color color;
        std::optional<PixelRect> clip;
        std::string picture;
        GlyphRunKey run;
        Vec2 topLeft;
    };

    template <typename T>
    void Sign(const T& value);
    void SignShape(const ShapeSpec& s);

    RenderBackend& target_;
    Color clear_;
    std::vector<Op> ops_;
    // Every call's arguments as bytes: equal signatures draw equal frames.
    std::string signature_;
    std::string replayed_;
    bool replayedValid_ = false;
};

}  // namespace engine
