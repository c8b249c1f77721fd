#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ShapeMesh.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

// [SECTION] Set-up: offscreen surface or window
// [SECTION] Frame: clear, walk the tree, present, read back
// [SECTION] Images: shadow, fill, outline
// [SECTION] Texts: glyph runs as textured quads

namespace engine {
namespace {

constexpr size_t kTextureBudgetBytes = 64u << 20;
constexpr size_t kTextureBudgetCount = 4096;
// Width in pixels over which shape edges fade out. The software rasteriser
// puts vertices on whole pixels, so its fade needs a little more room.
constexpr float kFeather = 1.0f;
constexpr float kSoftwareFeather = 1.6f;
// Shadow rings: one per this many pixels of blur, within these bounds.
constexpr float kPixelsPerShadowRing = 3.0f;
constexpr int kMaxShadowRings = 10;

float PixelsPerUnit(const Affine2D& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

float SmoothStep(float t) { return t * t * (3 - 2 * t); }

Rect Grown(const Rect& r, float d) {
    // Shrinking stops at the centre line.
    d = std::max(d, -std::min(r.width, r.height) / 2);
    return {r.x - d, r.y - d, r.width + 2 * d, r.height + 2 * d};
}

Rect FitAspect(const Rect& r, float width, float height) {
    if (width <= 0 || height <= 0) return r;
    const float k = std::min(r.width / width, r.height / height);
    const float w = width * k;
    const float h = height * k;
    return {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
}

// Local position to texture coordinates: (0,0) top-left of the rectangle.
Affine2D UvMap(const Rect& r) {
    Affine2D m;
    m.a = 1 / r.width;
    m.d = -1 / r.height;
    m.tx = -r.x / r.width;
    m.ty = (r.y + r.height) / r.height;
    return m;
}

// Corners of an upright w x h quad at `origin`, clockwise from the top-left.
void Quad(Vec2 origin, float w, float h, Vec2 (&corners)[4]) {
    corners[0] = origin;
    corners[1] = {origin.x + w, origin.y};
    corners[2] = {origin.x + w, origin.y + h};
    corners[3] = {origin.x, origin.y + h};
}

// Bounding box in pixels of a local rectangle.
SDL_FRect PixelBounds(const Rect& local, const Affine2D& m) {
    const Vec2 corners[4] = {m.Apply(local.min()), m.Apply({local.x, local.y + local.height}), m.Apply(local.max()),
                             m.Apply({local.x + local.width, local.y})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace

struct Renderer::Impl {
    SDL_Renderer* sdl = nullptr;
    SDL_Surface* surface = nullptr;
    bool vsync = false;
    std::unique_ptr<TextureCache> textures;
    ShapeMesh mesh;
    SDL_Texture* meshTexture = nullptr;
    bool software = false;
    float feather = kFeather;
    CanvasScaler scaler;
    ShapeMesh::Polygon outline;
    ShapeMesh::Polygon inner;
    // The clip of the RectMask2D objects being drawn; none: the whole output.
    std::optional<SDL_Rect> clip;

    ~Impl() {
        textures.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }

    bool Adopt(SDL_Renderer* renderer, std::string* error);
    Vec2 OutputSize() const;
    void Bind(SDL_Texture* texture);
    void Flush();
    bool OnScreen(const Rect& local, const Affine2D& m) const;
    void SetClip(const std::optional<SDL_Rect>& rect);
    void DrawMasked(GameObject* go, const Affine2D& m, float alpha);
    void DrawObject(GameObject* go, const Affine2D& parent, float parentAlpha);
    void DrawImage(const Image& image, const Affine2D& m, float groupAlpha);
    void DrawShadow(const Image& image, const Rect& body, float radius, const Affine2D& m, float alpha);
    void DrawText(const Text& text, const Affine2D& m, float groupAlpha);
    void DrawRun(const PlacedRun& run, const Rect& box, const Affine2D& m, int outline, Color color);
};

// [SECTION] Set-up: offscreen surface or window

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::Impl::Adopt(SDL_Renderer* renderer, std::string* error) {
    if (!renderer) {
        if (error) *error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    sdl = renderer;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl, &info);
    vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    feather = software ? kSoftwareFeather : kFeather;
    textures = std::make_unique<TextureCache>(sdl, software, kTextureBudgetBytes, kTextureBudgetCount);
    scaler = CanvasScaler::ForPixels(OutputSize());
    return true;
}

bool Renderer::CreateOffscreen(int width, int height, std::string* error) {
    impl_ = std::make_unique<Impl>();
    impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl_->surface) {
        if (error) *error = std::string("cannot create the offscreen surface: ") + SDL_GetError();
        return false;
    }
    return impl_->Adopt(SDL_CreateSoftwareRenderer(impl_->surface), error);
}

bool Renderer::CreateForWindow(SDL_Window* window, std::string* error) {
    impl_ = std::make_unique<Impl>();
    // Linear filtering keeps scaled pictures and moving text smooth.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return impl_->Adopt(renderer, error);
}

bool Renderer::IsReady() const { return impl_->sdl != nullptr; }
bool Renderer::IsOffscreen() const { return impl_->surface != nullptr; }
bool Renderer::IsVsync() const { return impl_->vsync; }
SDL_Renderer* Renderer::Native() const { return impl_->sdl; }

Vec2 Renderer::Impl::OutputSize() const {
    int w = 0;
    int h = 0;
    if (sdl) SDL_GetRendererOutputSize(sdl, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Renderer::PixelSize() const { return impl_->OutputSize(); }
CanvasScaler Renderer::Scaler() const { return CanvasScaler::ForPixels(impl_->OutputSize()); }

void Renderer::SyncCanvas(Scene& scene) {
    impl_->scaler = Scaler();
    if (!(scene.CanvasSize() == impl_->scaler.canvasSize)) scene.SetCanvasSize(impl_->scaler.canvasSize);
}

Vec2 Renderer::ScreenToWorld(Vec2 pixelTopLeft) const { return Scaler().PixelToWorld(pixelTopLeft); }
Vec2 Renderer::WorldToScreen(Vec2 world) const { return Scaler().WorldToPixel(world); }

size_t Renderer::CachedTextures() const { return impl_->textures ? impl_->textures->Count() : 0; }
uint64_t Renderer::TexturesCreated() const { return impl_->textures ? impl_->textures->Created() : 0; }

// [SECTION] Frame: clear, walk the tree, present, read back

void Renderer::Draw(Scene& scene) {
    Impl& r = *impl_;
    if (!r.sdl) return;
    r.scaler = Scaler();
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
    SDL_SetRenderDrawColor(r.sdl, byte(clearColor.r), byte(clearColor.g), byte(clearColor.b), 255);
    SDL_RenderClear(r.sdl);
    // Untextured geometry blends with the draw blend mode.
    SDL_SetRenderDrawBlendMode(r.sdl, SDL_BLENDMODE_BLEND);
    GameObject* canvas = scene.Canvas();
    const Affine2D root = canvas->Parent() ? canvas->Parent()->Transform().WorldMatrix() : Affine2D{};
    r.DrawObject(canvas, r.scaler.WorldToPixelMatrix() * root, 1.0f);
    r.Flush();
}

void Renderer::Present() {
    if (!impl_->sdl) return;
    SDL_RenderPresent(impl_->sdl);
    impl_->textures->EndFrame();
}

bool Renderer::SavePng(const std::string& path) {
    const Vec2 size = PixelSize();
    const int w = static_cast<int>(size.x);
    const int h = static_cast<int>(size.y);
    if (!impl_->sdl || w <= 0 || h <= 0) return false;
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(impl_->sdl, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    SDL_FreeSurface(shot);
    return ok;
}

Color Renderer::ReadPixel(int x, int y) {
    Uint8 rgba[4] = {0, 0, 0, 0};
    const SDL_Rect rect{x, y, 1, 1};
    if (!impl_->sdl || SDL_RenderReadPixels(impl_->sdl, &rect, SDL_PIXELFORMAT_RGBA32, rgba, 4) != 0) return {};
    return {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f};
}

void Renderer::Impl::Bind(SDL_Texture* texture) {
    if (texture == meshTexture) return;
    Flush();
    meshTexture = texture;
}

void Renderer::Impl::Flush() {
    if (mesh.Empty()) return;
    // The software rasteriser cuts vertices to whole pixels; half a pixel
    // first makes that rounding, so shapes do not creep up and left.
    if (software && !meshTexture) mesh.Shift({0.5f, 0.5f});
    const auto& v = mesh.Vertices();
    const auto& i = mesh.Indices();
    SDL_RenderGeometry(sdl, meshTexture, v.data(), static_cast<int>(v.size()), i.data(), static_cast<int>(i.size()));
    mesh.Clear();
}

bool Renderer::Impl::OnScreen(const Rect& local, const Affine2D& m) const {
    const SDL_FRect b = PixelBounds(local, m);
    const SDL_Rect view = clip.value_or(SDL_Rect{0, 0, static_cast<int>(scaler.pixelSize.x),
                                                 static_cast<int>(scaler.pixelSize.y)});
    return b.x + b.w >= view.x && b.y + b.h >= view.y && b.x <= view.x + view.w && b.y <= view.y + view.h;
}

void Renderer::Impl::SetClip(const std::optional<SDL_Rect>& rect) {
    Flush();
    clip = rect;
    SDL_RenderSetClipRect(sdl, clip ? &*clip : nullptr);
}

void Renderer::Impl::DrawObject(GameObject* go, const Affine2D& parent, float parentAlpha) {
    if (!go->activeSelf()) return;
    const Affine2D m = parent * go->Transform().LocalMatrix();
    float alpha = parentAlpha;
    if (const auto* group = go->GetComponent<CanvasGroup>(); group && group->enabled())
        alpha = (group->ignoreParentGroups ? 1.0f : parentAlpha) * group->alpha;
    const auto* mask = go->GetComponent<RectMask2D>();
    if (!mask || !mask->enabled()) {
        DrawMasked(go, m, alpha);
        return;
    }
    // The mask's rectangle (its bounding box when rotated), inside any outer mask.
    const SDL_FRect b = PixelBounds(go->Transform().GetRect(), m);
    SDL_Rect area{static_cast<int>(std::floor(b.x)), static_cast<int>(std::floor(b.y)), 0, 0};
    area.w = static_cast<int>(std::ceil(b.x + b.w)) - area.x;
    area.h = static_cast<int>(std::ceil(b.y + b.h)) - area.y;
    const std::optional<SDL_Rect> outer = clip;
    SDL_Rect inside = area;
    if (outer && !SDL_IntersectRect(&area, &*outer, &inside)) return;
    SetClip(inside);
    DrawMasked(go, m, alpha);
    SetClip(outer);
}

void Renderer::Impl::DrawMasked(GameObject* go, const Affine2D& m, float alpha) {
    if (alpha > 0) {
        for (const auto& component : go->Components()) {
            if (!component->enabled()) continue;
            if (const auto* image = dynamic_cast<const Image*>(component.get())) DrawImage(*image, m, alpha);
            else if (const auto* text = dynamic_cast<const Text*>(component.get())) DrawText(*text, m, alpha);
        }
    }
    // Children may still show: a group below can ignore this one.
    for (size_t i = 0; i < go->ChildCount(); ++i) DrawObject(go->Child(i), m, alpha);
}

// [SECTION] Images: shadow, fill, outline

void Renderer::Impl::DrawImage(const Image& image, const Affine2D& m, float groupAlpha) {
    const Rect rect = image.transform().GetRect();
    const float alpha = groupAlpha * image.color.a;
    if (rect.width <= 0 || rect.height <= 0 || alpha <= 0) return;
    Rect reach = rect;
    if (image.shadow) {
        reach = Grown(rect, image.shadowBlur);
        reach.x = std::min(reach.x, reach.x + image.shadowOffset.x);
        reach.y = std::min(reach.y, reach.y + image.shadowOffset.y);
        reach.width += std::fabs(image.shadowOffset.x);
        reach.height += std::fabs(image.shadowOffset.y);
    }
    if (!OnScreen(reach, m)) return;

    TextureCache::Texture picture;
    Rect body = rect;
    if (!image.sprite.empty()) {
        picture = textures->Picture(image.sprite);
        if (picture.texture && image.preserveAspect)
            body = FitAspect(rect, static_cast<float>(picture.width), static_cast<float>(picture.height));
    }
    const float radius = std::min(image.cornerRadius, std::min(body.width, body.height) / 2);
    const int segments = ShapeMesh::CornerSegments(radius * PixelsPerUnit(m));
    if (image.shadow) DrawShadow(image, body, radius, m, alpha);

    ShapeMesh::RoundedRect(body, radius, segments, outline);
    const ShapeMesh::Polygon fill =
        image.fillAmount < 1 ? ShapeMesh::ClipRight(outline, body.x + body.width * std::max(image.fillAmount, 0.0f))
                             : outline;
    Bind(picture.texture);
    if (picture.texture) {
        const Affine2D uv = UvMap(body) * m.Inverse();
        mesh.AddFill(ShapeMesh::Transformed(fill, m), image.color.WithAlpha(alpha), feather, &uv);
    } else {
        mesh.AddFill(ShapeMesh::Transformed(fill, m), image.color.WithAlpha(alpha), feather);
    }

    if (image.outlineWidth <= 0 || image.outlineColor.a <= 0) return;
    const float w = std::min(image.outlineWidth, std::min(body.width, body.height) / 2);
    ShapeMesh::RoundedRect({body.x + w, body.y + w, body.width - 2 * w, body.height - 2 * w}, std::max(radius - w, 0.0f),
                           segments, inner);
    Bind(nullptr);
    mesh.AddRing(ShapeMesh::Transformed(outline, m), ShapeMesh::Transformed(inner, m),
                 image.outlineColor.WithAlpha(image.outlineColor.a * alpha), feather);
}

// Nested rounded rectangles fading out across the blur width: a smooth
// (smoothstep) fall-off, interpolated per pixel, so no bands show.
void Renderer::Impl::DrawShadow(const Image& image, const Rect& body, float radius, const Affine2D& m, float alpha) {
    const float a = image.shadowColor.a * alpha;
    if (a <= 0) return;
    const Rect shadow{body.x + image.shadowOffset.x, body.y + image.shadowOffset.y, body.width, body.height};
    const float blur = std::max(image.shadowBlur, 0.0f);
    const float pixelsPerUnit = PixelsPerUnit(m);
    const int rings = std::min(kMaxShadowRings, static_cast<int>(blur * pixelsPerUnit / kPixelsPerShadowRing));
    Bind(nullptr);
    if (rings < 2) {
        ShapeMesh::RoundedRect(shadow, radius, ShapeMesh::CornerSegments(radius * pixelsPerUnit), outline);
        mesh.AddFill(ShapeMesh::Transformed(outline, m), image.shadowColor.WithAlpha(a), feather);
        return;
    }
    const int segments = ShapeMesh::CornerSegments((radius + blur / 2) * pixelsPerUnit);
    ShapeMesh::Polygon previous;
    Color previousColor;
    for (int k = 0; k <= rings; ++k) {
        const float t = static_cast<float>(k) / rings;
        const float d = blur * (t - 0.5f);
        ShapeMesh::RoundedRect(Grown(shadow, d), std::max(radius + d, 0.0f), segments, outline);
        ShapeMesh::Polygon ring = ShapeMesh::Transformed(outline, m);
        const Color color = image.shadowColor.WithAlpha(a * (1 - SmoothStep(t)));
        if (k == 0) mesh.AddFill(ring, color, 0);
        else mesh.AddBand(ring, color, previous, previousColor);
        previous = std::move(ring);
        previousColor = color;
    }
}

// [SECTION] Texts: glyph runs as textured quads

void Renderer::Impl::DrawText(const Text& text, const Affine2D& m, float groupAlpha) {
    const float alpha = groupAlpha * text.color.a;
    if (alpha <= 0 || text.text().empty()) return;
    const Rect box = text.transform().GetRect();
    const auto layout = TextLayout::Build(TextLayoutParams::Of(text, {box.width, box.height}));
    const float pixelsPerUnit = PixelsPerUnit(m);
    if (layout->runs.empty() || pixelsPerUnit <= 0) return;
    if (text.outlineWidth > 0 && text.outlineColor.a > 0) {
        const int outlinePixels = std::max(1, static_cast<int>(std::lround(text.outlineWidth * pixelsPerUnit)));
        const Color color = text.outlineColor.WithAlpha(text.outlineColor.a * alpha);
        for (const PlacedRun& run : layout->runs) DrawRun(run, box, m, outlinePixels, color);
    }
    for (const PlacedRun& run : layout->runs) {
        // A run's own colour replaces the label's; the label's alpha still fades it.
        const Color own = run.color ? run.color->WithAlpha(run.color->a * text.color.a) : text.color;
        DrawRun(run, box, m, 0, own.WithAlpha(own.a * groupAlpha));
    }
}

void Renderer::Impl::DrawRun(const PlacedRun& run, const Rect& box, const Affine2D& m, int outline, Color color) {
    if (color.a <= 0) return;
    const float pixelsPerUnit = PixelsPerUnit(m);
    // Rasterised at the size it shows on screen, so it stays crisp.
    const int pixels = std::max(1, static_cast<int>(std::lround(run.size * pixelsPerUnit)));
    const float unit = 1 / pixelsPerUnit;
    const float ascent = Fonts::LineMetrics(run.face, pixels).ascent;
    const float left = box.x + run.x - outline * unit;
    const float top = box.y + box.height - run.baseline + (ascent + outline) * unit;
    if (!OnScreen({left, top - run.size * 2, run.width + 2 * outline * unit, run.size * 2}, m)) return;
    const TextureCache::Texture glyphs = textures->GlyphRun(run.face, pixels, outline, run.text);
    if (!glyphs.texture) return;
    const float w = static_cast<float>(glyphs.width);
    const float h = static_cast<float>(glyphs.height);
    Vec2 corners[4];
    const bool upright = std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f && std::fabs(m.a + m.d) < 1e-4f * std::fabs(m.a);
    if (upright && m.a > 0) {
        // Whole pixels, one texel per pixel: the sharpest text there is.
        const Vec2 p = m.Apply({left, top});
        Quad({std::round(p.x), std::round(p.y)}, w, h, corners);
    } else {
        corners[0] = m.Apply({left, top});
        corners[1] = m.Apply({left + w * unit, top});
        corners[2] = m.Apply({left + w * unit, top - h * unit});
        corners[3] = m.Apply({left, top - h * unit});
    }
    if (!upright && software) {
        // The software rasteriser samples turned textures without filtering:
        // turn the glyphs here, smoothly, and draw them upright.
        Affine2D toPixels;
        toPixels.a = (corners[1].x - corners[0].x) / w;
        toPixels.b = (corners[1].y - corners[0].y) / w;
        toPixels.c = (corners[3].x - corners[0].x) / h;
        toPixels.d = (corners[3].y - corners[0].y) / h;
        toPixels.tx = corners[0].x;
        toPixels.ty = corners[0].y;
        Vec2 origin;
        const TextureCache::Texture turned =
            textures->WarpedGlyphRun(run.face, pixels, outline, run.text, toPixels, &origin);
        if (!turned.texture) return;
        Quad(origin, static_cast<float>(turned.width), static_cast<float>(turned.height), corners);
        Bind(turned.texture);
        mesh.AddQuad(corners, color);
        return;
    }
    Bind(glyphs.texture);
    mesh.AddQuad(corners, color);
}

}  // namespace engine
