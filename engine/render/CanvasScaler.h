#pragma once
#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"

namespace engine {

// Maps the layout canvas onto the output pixels. The canvas keeps at least
// the reference size and grows in one dimension to fill the screen
// ("expand"): scale = min(W / 1080, H / 1920), canvas = (W, H) / scale.
struct CanvasScaler {
    static constexpr Vec2 kReferenceSize{1080, 1920};

    Vec2 pixelSize = kReferenceSize;
    float scale = 1;  // pixels per layout unit
    Vec2 canvasSize = kReferenceSize;

    static CanvasScaler ForPixels(Vec2 pixels, Vec2 reference = kReferenceSize);

    // SDL pixels (origin top-left, y down) to world units (origin bottom-left, y up).
    Vec2 PixelToWorld(Vec2 pixelTopLeft) const;
    Vec2 WorldToPixel(Vec2 world) const;
    // SDL pixels to screen pixels, the pointer's coordinates: origin bottom-left, y up.
    Vec2 PixelToScreen(Vec2 pixelTopLeft) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    Affine2D WorldToPixelMatrix() const;
};

}  // namespace engine
