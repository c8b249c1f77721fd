/*
 * Turns shapes, pictures and glyph runs into triangles in output pixels, gathers them in one
 * shared mesh and hands that mesh to SDL in batches. Each draw first binds the texture it needs,
 * which sends the waiting triangles out when the texture differs, then adds its own, so drawing
 * order is kept. A clip change, a read-back and the end of the frame also empty the mesh. Begin
 * clears the target at once without emptying it, so a frame has to be finished or presented before
 * the next one begins.
 */
#include "engine/render/GeometryBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr size_t kTextureBudgetBytes = 64u << 20;
constexpr size_t kTextureBudgetCount = 4096;
// Width in pixels over which shape edges fade out. SDL's software
// rasteriser puts vertices on whole pixels, so it needs a little more room.
constexpr float kFeather = 1.0f;
constexpr float kSoftwareFeather = 1.6f;
// Soft edges: one ring per this many pixels of softness, at most this many.
constexpr float kPixelsPerRing = 3.0f;
// At three pixels a ring the cap is reached at 30 pixels of softness; wider fades get wider rings,
// not more of them.
constexpr int kMaxRings = 10;

}  // namespace

void GeometryBackend::Destroy::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }

GeometryBackend::GeometryBackend(SDL_Renderer* renderer)
    : owned_(renderer), sdl_(renderer), textures_(renderer, kTextureBudgetBytes, kTextureBudgetCount) {
    // Zeroed first, so a failed query leaves no flags set: no vsync, and the narrower feather.
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    feather_ = software_ ? kSoftwareFeather : kFeather;
}

GeometryBackend::~GeometryBackend() = default;

Vec2 GeometryBackend::OutputSize() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void GeometryBackend::Begin(Color clear) {
    // Clamping comes before the cast because a channel of 1.2 would give 306 and wrap to 50 in a
    // byte.
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
    // SDL keeps the clip from the frame before, which would cut the first shapes of this one.
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, byte(clear.r), byte(clear.g), byte(clear.b), 255);
    SDL_RenderClear(sdl_);
    // Untextured geometry blends with the draw blend mode.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

void GeometryBackend::SetClip(const std::optional<PixelRect>& clip) {
    // Waiting triangles were added under the old clip and must be drawn before it changes.
    Flush();
    if (!clip) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        return;
    }
    const SDL_Rect r{clip->x, clip->y, clip->w, clip->h};
    SDL_RenderSetClipRect(sdl_, &r);
}

void GeometryBackend::Bind(SDL_Texture* texture) {
    // Shape, shape, glyphs, shape makes three batches: only a change of texture ends one.
    if (texture == meshTexture_) return;
    Flush();
    meshTexture_ = texture;
}

void GeometryBackend::Flush() {
    if (mesh_.Empty()) return;
    // The software rasteriser cuts vertices to whole pixels; half a pixel
    // first makes that rounding, so shapes do not creep up and left.
    if (software_ && !meshTexture_) mesh_.Shift({0.5f, 0.5f});
    const auto& v = mesh_.Vertices();
    const auto& i = mesh_.Indices();
    SDL_RenderGeometry(sdl_, meshTexture_, v.data(), static_cast<int>(v.size()), i.data(), static_cast<int>(i.size()));
    // Only the triangles go; meshTexture_ stays, so later draws with the same texture still match
    // in Bind.
    mesh_.Clear();
}

ShapeMesh::Polygon GeometryBackend::Contour(const ShapeSpec& shape, const Affine2D& m) {
    ShapeMesh::RoundedRect(shape.rect, shape.radius, ShapeMesh::DetailFor(shape.rect, shape.radius, PixelsPerUnit(m)),
                           outline_);
    // The default clipRight is infinity, so no cut is made. The cut happens in local units, before
    // m, and therefore turns with the shape.
    const bool clipped = shape.clipRight < shape.rect.x + shape.rect.width;
    return ShapeMesh::Transformed(clipped ? ShapeMesh::ClipRight(outline_, shape.clipRight) : outline_, m);
}

void GeometryBackend::DrawShape(const ShapeSpec& shape, const Affine2D& m, Color color) {
    Bind(nullptr);
    if (shape.softness > 0) {
        DrawSoftEdge(shape, m, color);
        return;
    }
    if (shape.outline <= 0) {
        mesh_.AddFill(Contour(shape, m), color, feather_);
        return;
    }
    const Rect& r = shape.rect;
    // Capped at half the shorter side, so the inner rectangle never turns inside out: 100 x 20
    // with an outline of 15 gives w = 10 and an inner height of 0.
    const float w = std::min(shape.outline, std::min(r.width, r.height) / 2);
    const ShapeMesh::Detail detail = ShapeMesh::DetailFor(r, shape.radius, PixelsPerUnit(m));
    ShapeMesh::RoundedRect(r, shape.radius, detail, outline_);
    // The inner radius shrinks by the band's width, 8 with a band of 3 becoming 5, which keeps the
    // band even round the corners. Both contours share one detail, so their corners are divided
    // alike.
    ShapeMesh::RoundedRect({r.x + w, r.y + w, r.width - 2 * w, r.height - 2 * w}, std::max(shape.radius - w, 0.0f),
                           detail, inner_);
    mesh_.AddRing(ShapeMesh::Transformed(outline_, m), ShapeMesh::Transformed(inner_, m), color, feather_);
}

// Nested rounded rectangles fading out across the softness: a smoothstep
// fall-off, interpolated per pixel, so no bands show.
void GeometryBackend::DrawSoftEdge(const ShapeSpec& shape, const Affine2D& m, Color color) {
    const float pixelsPerUnit = PixelsPerUnit(m);
    const float soft = shape.softness;
    // A softness of 20 at 2 pixels per unit spans 40 pixels, 13 rings capped to 10. Below 6 pixels
    // fewer than two rings fit and the ordinary feathered edge serves instead.
    const int rings = std::min(kMaxRings, static_cast<int>(soft * pixelsPerUnit / kPixelsPerRing));
    if (rings < 2) {
        mesh_.AddFill(Contour(shape, m), color, feather_);
        return;
    }
    // Chosen for the outermost, largest ring and used for all of them, so that neighbouring rings
    // can be joined point to point.
    const ShapeMesh::Detail detail = ShapeMesh::DetailFor(Grown(shape.rect, soft / 2), shape.radius + soft / 2, pixelsPerUnit);
    ShapeMesh::Polygon previous;
    Color previousColor;
    for (int k = 0; k <= rings; ++k) {
        const float t = static_cast<float>(k) / rings;
        // Runs from -soft / 2 to +soft / 2: softness 20 in 4 rings gives -10, -5, 0, 5, 10.
        const float d = soft * (t - 0.5f);
        ShapeMesh::RoundedRect(Grown(shape.rect, d), std::max(shape.radius + d, 0.0f), detail, outline_);
        ShapeMesh::Polygon ring = ShapeMesh::Transformed(outline_, m);
        const Color c = color.WithAlpha(color.a * SoftEdgeFalloff(t));
        // The innermost ring is filled without a feather, since the next band carries on from its
        // very edge and a fade there would show as a seam.
        if (k == 0) mesh_.AddFill(ring, c, 0);
        else mesh_.AddBand(ring, c, previous, previousColor);
        previous = std::move(ring);
        previousColor = c;
    }
}

bool GeometryBackend::DrawPicture(const ShapeSpec& shape, const Affine2D& m, const std::string& picture, Color color) {
    const TextureCache::Texture t = textures_.Picture(picture);
    // Leaves before Bind, so a missing picture does not break up the current batch.
    if (!t.texture) return false;
    Bind(t.texture);
    // Mesh points are in output pixels, so they go back through m to local units and then to
    // picture coordinates. With a rectangle at x = 10, 100 wide, and a scale of 2, pixel 120 is
    // local 60 and u = 0.5.
    const Affine2D uv = UvMap(shape.rect) * m.Inverse();
    mesh_.AddFill(Contour(shape, m), color, feather_, &uv);
    return true;
}

void GeometryBackend::DrawGlyphs(const GlyphRunKey& run, Vec2 topLeft, const Affine2D& m, Color color) {
    const TextureCache::Texture t = textures_.GlyphRun(run);
    if (!t.texture) return;
    Vec2 corners[4];
    GlyphQuad(topLeft, static_cast<float>(t.width), static_cast<float>(t.height), m, corners);
    Bind(t.texture);
    mesh_.AddQuad(corners, color);
}

void GeometryBackend::Present() {
    // The order matters: waiting triangles may use textures that EndFrame is free to drop.
    Flush();
    SDL_RenderPresent(sdl_);
    textures_.EndFrame();
}

bool GeometryBackend::ReadRgba(const PixelRect& area, uint8_t* out) {
    Flush();
    const SDL_Rect r{area.x, area.y, area.w, area.h};
    // Rows are packed with no padding, so `out` needs w * h * 4 bytes: 200 for a 10 x 5 area.
    return SDL_RenderReadPixels(sdl_, &r, SDL_PIXELFORMAT_RGBA32, out, area.w * 4) == 0;
}

}  // namespace engine
