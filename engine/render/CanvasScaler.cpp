/*
 * Fits the layout canvas to the output with one uniform scale; the conversions then use that scale
 * and flip y against the pixel height.
 */
#include "engine/render/CanvasScaler.h"

#include <algorithm>

namespace engine {

CanvasScaler CanvasScaler::ForPixels(Vec2 pixels, Vec2 reference) {
    CanvasScaler s;
    // Raising each side to 1 keeps the scale non-zero, so a 0 x 0 output causes no division by
    // zero.
    s.pixelSize = {std::max(pixels.x, 1.0f), std::max(pixels.y, 1.0f)};
    s.scale = std::min(s.pixelSize.x / reference.x, s.pixelSize.y / reference.y);
    s.canvasSize = s.pixelSize / s.scale;
    return s;
}

Vec2 CanvasScaler::PixelToWorld(Vec2 p) const { return ScreenToWorld(PixelToScreen(p)); }

Vec2 CanvasScaler::WorldToPixel(Vec2 world) const { return {world.x * scale, pixelSize.y - world.y * scale}; }

Vec2 CanvasScaler::PixelToScreen(Vec2 p) const { return {p.x, pixelSize.y - p.y}; }

Vec2 CanvasScaler::ScreenToWorld(Vec2 screen) const { return screen / scale; }

Affine2D CanvasScaler::WorldToPixelMatrix() const {
    Affine2D m;
    m.a = scale;
    m.d = -scale;
    m.ty = pixelSize.y;
    return m;
}

}  // namespace engine
