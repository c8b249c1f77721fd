/*
 * Geometry for drawing through a matrix that takes local units, y up, to output pixels, y down. It
 * covers pixel bounds and clipping, picture coordinates and the placing of glyph runs. The
 * functions keep no state.
 */
#include "engine/render/RenderBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The text comes last, so colons inside it cannot make two different runs share a key.
std::string GlyphRunKey::CacheKey() const {
    return std::to_string(static_cast<int>(face)) + ':' + std::to_string(pixelSize) + ':' + std::to_string(outline) +
           ':' + text;
}

// The root of the area scale: a stretch of 2 by 8 gives 4, and a mirrored matrix still gives a
// positive result.
float PixelsPerUnit(const Affine2D& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

PixelRect Bounds(const Vec2* points, int count) {
    float minX = points[0].x, maxX = minX, minY = points[0].y, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    // Far-off shapes must not overflow the integer maths.
    constexpr float kLimit = 1 << 24;
    // Rounds outwards so partly covered pixels count: 1.2 to 3.5 becomes x = 1, w = 3.
    const int x0 = static_cast<int>(std::floor(std::clamp(minX, -kLimit, kLimit)));
    const int y0 = static_cast<int>(std::floor(std::clamp(minY, -kLimit, kLimit)));
    const int x1 = static_cast<int>(std::ceil(std::clamp(maxX, -kLimit, kLimit)));
    const int y1 = static_cast<int>(std::ceil(std::clamp(maxY, -kLimit, kLimit)));
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelBounds(const Rect& local, const Affine2D& m) {
    const Vec2 corners[4] = {m.Apply(local.min()), m.Apply({local.x, local.y + local.height}), m.Apply(local.max()),
                             m.Apply({local.x + local.width, local.y})};
    return Bounds(corners, 4);
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x);
    const int y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w);
    const int y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Rect Grown(const Rect& r, float d) {
    // Limits shrinking to half the shorter side: a 10 x 4 rectangle with d = -5 uses -2 and ends
    // as 6 x 0.
    d = std::max(d, -std::min(r.width, r.height) / 2);
    return {r.x - d, r.y - d, r.width + 2 * d, r.height + 2 * d};
}

Affine2D UvMap(const Rect& r) {
    Affine2D m;
    m.a = 1 / r.width;
    m.d = -1 / r.height;
    m.tx = -r.x / r.width;
    // Flips y: with r.y = 10 and height 20, the top edge at 30 maps to 0 and the bottom at 10 maps
    // to 1. Width and height must not be zero.
    m.ty = (r.y + r.height) / r.height;
    return m;
}

float SoftEdgeFalloff(float t) { return 1 - t * t * (3 - 2 * t); }

bool IsUpright(const Affine2D& m) {
    constexpr float kTolerance = 1e-4f;
    // Output y points down, local y up: upright means d = -a.
    return m.a > 0 && std::fabs(m.b) < kTolerance && std::fabs(m.c) < kTolerance &&
           std::fabs(m.a + m.d) < kTolerance * m.a;
}

void GlyphQuad(Vec2 topLeft, float w, float h, const Affine2D& m, Vec2 (&corners)[4]) {
    if (IsUpright(m)) {
        // Whole pixels, one texel per pixel: the sharpest text there is.
        const Vec2 p = m.Apply(topLeft);
        const Vec2 origin{std::round(p.x), std::round(p.y)};
        corners[0] = origin;
        corners[1] = {origin.x + w, origin.y};
        corners[2] = {origin.x + w, origin.y + h};
        corners[3] = {origin.x, origin.y + h};
        return;
    }
    // Turns texels into local units, so the quad covers w x h pixels at m's scale. The scale must
    // not be zero.
    const float unit = 1 / PixelsPerUnit(m);
    corners[0] = m.Apply(topLeft);
    corners[1] = m.Apply({topLeft.x + w * unit, topLeft.y});
    corners[2] = m.Apply({topLeft.x + w * unit, topLeft.y - h * unit});
    corners[3] = m.Apply({topLeft.x, topLeft.y - h * unit});
}

}  // namespace engine
