#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Fonts.h"

namespace engine {

// A rounded rectangle to draw, in an object's local units.
struct ShapeSpec {
    Rect rect;
    float radius = 0;
    float outline = 0;   // > 0: only the band this wide inside the edge
    float softness = 0;  // > 0: the edge fades out over this width, centred on it (shadows)
    float clipRight = std::numeric_limits<float>::infinity();  // nothing right of this x (fill amount)
    // An opaque rounded rectangle drawn right after this shape (a shadow's
    // image): backends may skip what it will cover.
    std::optional<Rect> coveredBy;
    float coveredRadius = 0;
};

// A run of glyphs rasterised in one face at one pixel size.
struct GlyphRunKey {
    FontFace face = FontFace::Regular;
    int pixelSize = 0;
    int outline = 0;  // stroke in pixels, 0 for the glyphs themselves
    std::string text;
    std::string CacheKey() const;
};

struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// What the renderer's tree walk asks of a drawing target. Every `m` maps
// an object's local units to output pixels (origin top-left, y down).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual Vec2 OutputSize() const = 0;
    virtual void Begin(Color clear) = 0;
    // Nothing is drawn outside the clip; none: the whole output.
    virtual void SetClip(const std::optional<PixelRect>& clip) = 0;
    virtual void DrawShape(const ShapeSpec& shape, const Affine2D& m, Color color) = 0;
    // The picture stretched over shape.rect, cut to the shape, tinted by
    // colour. False when there is no such picture.
    virtual bool DrawPicture(const ShapeSpec& shape, const Affine2D& m, const std::string& picture, Color color) = 0;
    // White glyphs tinted by colour, their top-left texel at `topLeft`
    // (local units), one texel per output pixel at m's scale.
    virtual void DrawGlyphs(const GlyphRunKey& run, Vec2 topLeft, const Affine2D& m, Color color) = 0;
    // Lands everything drawn on the target (before reading it back).
    virtual void Finish() = 0;
    // Shows the frame (windows) and frees cached rasters gone unused.
    virtual void Present() = 0;
    // RGBA bytes of an area of the finished frame, row by row from the top.
    virtual bool ReadRgba(const PixelRect& area, uint8_t* out) = 0;
    virtual bool IsVsync() const { return false; }
    // The drawn frame stays readable after Present (not so a window's).
    virtual bool KeepsFrame() const { return true; }

    // Cached rasters (textures, glyph runs), for tests and benchmarks.
    virtual size_t CachedRasters() const = 0;
    virtual uint64_t RastersMade() const = 0;
};

// Output pixels per local unit of a transform.
float PixelsPerUnit(const Affine2D& m);
// Whole output pixels a local rectangle may touch through m.
PixelRect PixelBounds(const Rect& local, const Affine2D& m);
PixelRect Bounds(const Vec2* points, int count);
PixelRect Intersect(const PixelRect& a, const PixelRect& b);
// The rectangle grown by d on every side (shrinking stops at its centre line).
Rect Grown(const Rect& r, float d);
// Local position to picture coordinates: (0,0) at the rectangle's top-left, (1,1) bottom-right.
Affine2D UvMap(const Rect& r);
// Strength of a soft edge from its inner side (t = 0) to its outer side
// (t = 1): a smoothstep, so the fade has no visible start or end.
float SoftEdgeFalloff(float t);
// True when m neither turns nor mirrors nor stretches one axis: glyphs can
// then be copied texel for pixel.
bool IsUpright(const Affine2D& m);
// Corners (clockwise from the top-left) of a glyph run of w x h texels at
// `topLeft` local units, snapped to whole pixels when upright.
void GlyphQuad(Vec2 topLeft, float w, float h, const Affine2D& m, Vec2 (&corners)[4]);

}  // namespace engine
