#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>
#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/FrameRecorder.h"
#include "engine/render/GeometryBackend.h"
#include "engine/render/ImageFiles.h"
#include "engine/render/Pictures.h"
#include "engine/render/SoftwareBackend.h"
#include "engine/render/StreamedBackend.h"
#include "engine/render/TextLayout.h"
#include "engine/render/WindowSurfaceBackend.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ComponentOf.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

// [SECTION] Set-up: offscreen surface or window
// [SECTION] Frame: clear, walk the tree, present, read back
// [SECTION] Images: shadow, fill or picture, outline
// [SECTION] Texts: laid-out glyph runs

namespace engine {
namespace {

// Scales by the smaller ratio and centres the result: a 20 x 20 picture in a 100 x 50 rectangle
// gets k = 2.5, so it is 50 x 50 with 25 free on each side. A missing picture has size zero and
// leaves the rectangle as it is.
Rect FitAspect(const Rect& r, Vec2 picture) {
    if (picture.x <= 0 || picture.y <= 0) return r;
    const float k = std::min(r.width / picture.x, r.height / picture.y);
    const float w = picture.x * k;
    const float h = picture.y * k;
    return {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
}

bool Overlaps(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

#ifndef __EMSCRIPTEN__
// The OpenGL driver's name for an OpenGL renderer (its context is current
// once created); empty for any other renderer.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0) return {};
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// A device node a GPU driver would draw through (Mesa's DRI nodes, NVIDIA's own).
bool HasGpuDevice() {
#ifndef __linux__
    // Elsewhere no device node tells: ask OpenGL itself.
    return true;
#endif
    std::error_code ec;
    for (const char* folder : {"/dev/dri", "/dev"}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            const bool gpu = std::string_view(folder) == "/dev/dri" ? name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0
                                                                   : name.rfind("nvidia", 0) == 0;
            if (gpu && access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
        }
    }
    return false;
}

// Mesa's processor-only drivers.
bool IsSoftwareGl(const std::string& name) {
    for (const char* driver : {"llvmpipe", "softpipe", "swrast"})
        if (name.find(driver) != std::string::npos) return true;
    return false;
}
#endif

}  // namespace

struct Renderer::Impl {
    // Declared before the recorder built on it, so the recorder is destroyed first.
    std::unique_ptr<RenderBackend> backend;
    // The tree walk draws here; a frame equal to the last one shown is then
    // not drawn again.
    std::unique_ptr<FrameRecorder> recorder;
    // True when the last Draw replayed nothing. Present then does nothing, and EnsureDrawn knows
    // the frame may have to be replayed before reading.
    bool skipped = false;
    int drawThreads = 1;
    CanvasScaler scaler;
    // The clip of the RectMask2D objects being drawn; none: the whole output.
    std::optional<PixelRect> clip;

    PixelRect View() const {
        return clip.value_or(PixelRect{0, 0, static_cast<int>(scaler.pixelSize.x), static_cast<int>(scaler.pixelSize.y)});
    }
    // Tests the bounding box in pixels, so a turned object may pass although none of it shows.
    bool OnScreen(const Rect& local, const Affine2D& m) const { return Overlaps(PixelBounds(local, m), View()); }
    void SetClip(const std::optional<PixelRect>& rect) {
        clip = rect;
        recorder->SetClip(clip);
    }
    void DrawObject(GameObject* go, const Affine2D& parent, float parentAlpha);
    void DrawComponents(GameObject* go, const Affine2D& m, float alpha);
    void DrawImage(const Image& image, const Affine2D& m, float groupAlpha);
    void DrawText(const Text& text, const Affine2D& m, float groupAlpha);
    void DrawRun(const PlacedRun& run, const Rect& box, const Affine2D& m, int outline, Color color, float shift);
    static const std::vector<float>& RunShifts(const TextLayoutResult& layout, float pixelsPerUnit);
};

// [SECTION] Set-up: offscreen surface or window

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

bool Renderer::CreateOffscreen(int width, int height, std::string* error, int drawThreads) {
    auto backend = std::make_unique<SoftwareBackend>(width, height, drawThreads);
    if (!backend->Ok()) {
        if (error) *error = std::string("cannot create the offscreen surface: ") + SDL_GetError();
        return false;
    }
    const int threads = backend->Threads();
    Adopt(std::move(backend), threads);
    return true;
}

std::optional<Renderer::WindowDraw> Renderer::ParseWindowDraw(const std::string& name) {
    if (name == "auto") return WindowDraw::Auto;
    if (name == "cpu") return WindowDraw::Cpu;
    if (name == "gpu") return WindowDraw::Gpu;
    return std::nullopt;
}

bool Renderer::CreateForWindow(SDL_Window* window, std::string* error, WindowDraw draw) {
#ifndef __EMSCRIPTEN__
    if (draw == WindowDraw::Auto) {
        if (const char* env = SDL_getenv("ZORVIC_WINDOW_DRAW")) {
            if (auto asked = ParseWindowDraw(env)) draw = *asked;
            else Log::Warning(std::string("Renderer: ZORVIC_WINDOW_DRAW must be auto, cpu or gpu, not '") + env + "'");
        }
    }
    if (draw == WindowDraw::Cpu && UseWindowSurface(window, "asked for")) return true;
    // Without a GPU device OpenGL can only be a software one: no need to
    // load it (a hundred megabytes of driver) to ask.
    if (draw == WindowDraw::Auto && !HasGpuDevice() && UseWindowSurface(window, "no GPU device")) return true;
#endif
    // Linear filtering keeps scaled pictures and moving text smooth.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
#ifndef __EMSCRIPTEN__
    if (renderer && draw == WindowDraw::Auto) {
        const std::string gl = GlRendererName(renderer);
        if (IsSoftwareGl(gl)) {
            SDL_DestroyRenderer(renderer);
            if (UseWindowSurface(window, "the only OpenGL is " + gl)) return true;
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        }
    }
#endif
#ifndef __EMSCRIPTEN__
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
#endif
    // A page without WebGL would fall back to SDL's 2D-canvas copy of whole frames, too slow
    // at a phone's density to play: the page tells the player instead.
    if (!renderer) {
        if (error) *error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    const bool software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    Log::Info(std::string("Renderer: the window is drawn by SDL's ") + (info.name ? info.name : "?") + " renderer" +
              (software ? " with our rasteriser" : " as geometry"));
    if (software) Adopt(std::make_unique<StreamedBackend>(renderer), 1);
    else Adopt(std::make_unique<GeometryBackend>(renderer), 1);
    return true;
}

#ifndef __EMSCRIPTEN__
bool Renderer::UseWindowSurface(SDL_Window* window, const std::string& why) {
    auto backend = WindowSurfaceBackend::Create(window);
    if (!backend) {
        Log::Warning(std::string("Renderer: cannot draw into the window's surface (") + SDL_GetError() + ")");
        return false;
    }
    const int threads = backend->Threads();
    Adopt(std::move(backend), threads);
    Log::Info("Renderer: the window is drawn by our rasteriser into its surface (" + why + ")");
    return true;
}
#endif

void Renderer::CreateWith(std::unique_ptr<RenderBackend> backend) { Adopt(std::move(backend), 1); }

void Renderer::Adopt(std::unique_ptr<RenderBackend> backend, int drawThreads) {
    impl_ = std::make_unique<Impl>();
    impl_->drawThreads = drawThreads;
    impl_->backend = std::move(backend);
    impl_->recorder = std::make_unique<FrameRecorder>(*impl_->backend);
    impl_->scaler = Scaler();
}

bool Renderer::IsVsync() const { return impl_->backend && impl_->backend->IsVsync(); }

Vec2 Renderer::PixelSize() const { return impl_->backend ? impl_->backend->OutputSize() : Vec2{0, 0}; }
CanvasScaler Renderer::Scaler() const { return CanvasScaler::ForPixels(PixelSize()); }

void Renderer::SyncCanvas(Scene& scene) {
    impl_->scaler = Scaler();
    // Sets the size only when it differs, so the scene is left alone while the output keeps its
    // size.
    if (!(scene.CanvasSize() == impl_->scaler.canvasSize)) scene.SetCanvasSize(impl_->scaler.canvasSize);
}

// Both conversions work out the scaler afresh, so they follow a change of output size without
// waiting for the next Draw.
Vec2 Renderer::ScreenToWorld(Vec2 pixelTopLeft) const { return Scaler().PixelToWorld(pixelTopLeft); }
Vec2 Renderer::WorldToScreen(Vec2 world) const { return Scaler().WorldToPixel(world); }

int Renderer::DrawThreads() const { return impl_->drawThreads; }

size_t Renderer::CachedTextures() const { return impl_->backend ? impl_->backend->CachedRasters() : 0; }
uint64_t Renderer::TexturesCreated() const { return impl_->backend ? impl_->backend->RastersMade() : 0; }

// [SECTION] Frame: clear, walk the tree, present, read back

void Renderer::Draw(Scene& scene) {
    Impl& r = *impl_;
    if (!r.backend) return;
    // The output may have changed size since the last frame. View and the root matrix both depend
    // on the scaler, so this comes before the walk.
    r.scaler = Scaler();
    r.clip.reset();
    r.recorder->Begin(clearColor);
    GameObject* canvas = scene.Canvas();
    // DrawObject applies the canvas's own local matrix, so the walk starts from its parent's world
    // matrix. Starting from the canvas's would apply that matrix twice.
    const Affine2D root = canvas->Parent() ? canvas->Parent()->Transform().WorldMatrix() : Affine2D{};
    r.DrawObject(canvas, r.scaler.WorldToPixelMatrix() * root, 1.0f);
    // The tree is walked in every frame; what an unchanged frame saves is the backend's work.
    r.skipped = r.recorder->SameAsReplayed();
    if (!r.skipped) r.recorder->Replay();
}

void Renderer::Present() {
    // The target still holds, and shows, the same frame.
    if (impl_->backend && !impl_->skipped) impl_->backend->Present();
}

bool Renderer::LastFrameSkipped() const { return impl_->skipped; }

void Renderer::Invalidate() {
    if (impl_->recorder) impl_->recorder->Invalidate();
}

void Renderer::EnsureDrawn() {
    // Needed only when the last frame was skipped and the backend loses its pixels after Present.
    if (!impl_->skipped || !impl_->backend || impl_->backend->KeepsFrame()) return;
    impl_->recorder->Replay();
    // A fresh frame now waits in the backend, so a following Present has to go through.
    impl_->skipped = false;
}

std::vector<uint8_t> Renderer::ReadFrame() {
    EnsureDrawn();
    const Vec2 size = PixelSize();
    const PixelRect all{0, 0, static_cast<int>(size.x), static_cast<int>(size.y)};
    // Four bytes a pixel, multiplied as size_t: 1920 x 1080 takes 8294400 bytes. A zero size
    // leaves the vector empty, and the function returns before the backend is asked.
    std::vector<uint8_t> rgba(static_cast<size_t>(all.w) * all.h * 4);
    if (!impl_->backend || rgba.empty() || !impl_->backend->ReadRgba(all, rgba.data())) return {};
    return rgba;
}

bool Renderer::SavePng(const std::string& path) {
    const Vec2 size = PixelSize();
    std::vector<uint8_t> rgba = ReadFrame();
    if (rgba.empty()) return false;
    // The surface borrows the vector's memory, so rgba must live until the surface is freed;
    // freeing it leaves the pixels alone.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), static_cast<int>(size.x),
                                                           static_cast<int>(size.y), 32,
                                                           static_cast<int>(size.x) * 4, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    std::string error;
    const bool ok = ImageFiles::SavePng(shot, path, &error);
    // Where the callers' messages look for the reason.
    if (!ok) SDL_SetError("%s", error.c_str());
    SDL_FreeSurface(shot);
    return ok;
}

Color Renderer::ReadPixel(int x, int y) {
    uint8_t rgba[4] = {0, 0, 0, 0};
    EnsureDrawn();
    if (!impl_->backend || !impl_->backend->ReadRgba({x, y, 1, 1}, rgba)) return {};
    return {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f};
}

void Renderer::Impl::DrawObject(GameObject* go, const Affine2D& parent, float parentAlpha) {
    if (!go->activeSelf()) return;
    const Affine2D m = parent * go->Transform().LocalMatrix();
    float alpha = parentAlpha;
    // Kinds told once per type (ComponentOf): a dynamic_cast per component
    // per frame was a few percent of a small frame.
    if (const auto* group = ComponentOf<CanvasGroup>(*go); group && group->enabled())
        alpha = (group->ignoreParentGroups ? 1.0f : parentAlpha) * group->alpha;
    const auto* mask = ComponentOf<RectMask2D>(*go);
    if (!mask || !mask->enabled()) {
        DrawComponents(go, m, alpha);
        return;
    }
    // The mask's rectangle (its bounding box when turned), inside any outer mask.
    const std::optional<PixelRect> outer = clip;
    const PixelRect inside = Intersect(PixelBounds(go->Transform().GetRect(), m), View());
    if (inside.w <= 0 || inside.h <= 0) return;
    SetClip(inside);
    DrawComponents(go, m, alpha);
    SetClip(outer);
}

void Renderer::Impl::DrawComponents(GameObject* go, const Affine2D& m, float alpha) {
    if (alpha > 0) {
        for (const auto& component : go->Components()) {
            if (!component->enabled()) continue;
            if (IsA<Image>(*component)) DrawImage(static_cast<const Image&>(*component), m, alpha);
            else if (IsA<Text>(*component)) DrawText(static_cast<const Text&>(*component), m, alpha);
        }
    }
    // Children may still show: a group below can ignore this one.
    for (size_t i = 0; i < go->ChildCount(); ++i) DrawObject(go->Child(i), m, alpha);
}

// [SECTION] Images: shadow, fill or picture, outline

// The image's colour alpha fades its shadow and outline too, so fading an
// image fades all of it.
void Renderer::Impl::DrawImage(const Image& image, const Affine2D& m, float groupAlpha) {
    const Rect rect = image.transform().GetRect();
    const float alpha = groupAlpha * image.color.a;
    if (rect.width <= 0 || rect.height <= 0 || alpha <= 0) return;
    // How far the shadow can reach past the rectangle: blur 8 with offset (3, -5) gives 13.
    // Without it, an image just off screen would lose a shadow that still shows.
    const float shadowReach = image.shadow ? image.shadowBlur + std::max(std::fabs(image.shadowOffset.x),
                                                                         std::fabs(image.shadowOffset.y))
                                           : 0;
    if (!OnScreen(Grown(rect, shadowReach), m)) return;

    Rect body = rect;
    if (!image.sprite.empty() && image.preserveAspect) body = FitAspect(rect, Pictures::Size(image.sprite));
    ShapeSpec shape;
    shape.rect = body;
    // Half the shorter side is the largest radius that fits: a 100 x 30 body allows at most 15.
    shape.radius = std::min(image.cornerRadius, std::min(body.width, body.height) / 2);
    if (image.shadow && image.shadowColor.a > 0) {
        // Copied from the uncut shape, so a partly filled image still casts the shadow of its full
        // body.
        ShapeSpec shadow = shape;
        shadow.rect.x += image.shadowOffset.x;
        shadow.rect.y += image.shadowOffset.y;
        shadow.softness = std::max(image.shadowBlur, 0.0f);
        // Pictures may be see-through; a plain opaque shape is not.
        if (alpha >= 1 && image.sprite.empty() && image.fillAmount >= 1) {
            shadow.coveredBy = body;
            shadow.coveredRadius = shape.radius;
        }
        recorder->DrawShape(shadow, m, image.shadowColor.WithAlpha(image.shadowColor.a * alpha));
    }
    ShapeSpec fill = shape;
    // A body 200 wide starting at x = -100 with fill 0.25 is cut at -50. Negative amounts count as
    // zero, and a full image keeps the infinite default.
    if (image.fillAmount < 1) fill.clipRight = body.x + body.width * std::max(image.fillAmount, 0.0f);
    // alpha already contains the image's own alpha, so it replaces that value here instead of
    // multiplying it again.
    const Color color = image.color.WithAlpha(alpha);
    // A missing picture shows the plain shape, as an image without one does.
    if (image.sprite.empty() || !recorder->DrawPicture(fill, m, image.sprite, color)) recorder->DrawShape(fill, m, color);
    if (image.outlineWidth > 0 && image.outlineColor.a > 0) {
        // Taken from shape and not from fill, so the outline runs round the whole body at any fill
        // amount.
        ShapeSpec ring = shape;
        ring.outline = image.outlineWidth;
        recorder->DrawShape(ring, m, image.outlineColor.WithAlpha(image.outlineColor.a * alpha));
    }
}

// [SECTION] Texts: laid-out glyph runs

void Renderer::Impl::DrawText(const Text& text, const Affine2D& m, float groupAlpha) {
    const float alpha = groupAlpha * text.color.a;
    if (alpha <= 0 || text.text().empty()) return;
    const Rect box = text.transform().GetRect();
    const auto layout = TextLayout::Build(TextLayoutParams::Of(text, {box.width, box.height}));
    const float pixelsPerUnit = PixelsPerUnit(m);
    if (layout->runs.empty() || pixelsPerUnit <= 0) return;
    // All strokes go down before any glyphs, so the stroke of one run cannot cover the letters of
    // its neighbour.
    if (text.outlineWidth > 0 && text.outlineColor.a > 0) {
        // Thin outlines keep at least one pixel: 0.3 units at 1 pixel per unit rounds to 0 and is
        // raised to 1.
        const int outlinePixels = std::max(1, static_cast<int>(std::lround(text.outlineWidth * pixelsPerUnit)));
        const Color color = text.outlineColor.WithAlpha(text.outlineColor.a * alpha);
        const std::vector<float>& shifts = RunShifts(*layout, pixelsPerUnit);
        for (size_t i = 0; i < layout->runs.size(); ++i) DrawRun(layout->runs[i], box, m, outlinePixels, color, shifts[i]);
    }
    const std::vector<float>& shifts = RunShifts(*layout, pixelsPerUnit);
    for (size_t i = 0; i < layout->runs.size(); ++i) {
        const PlacedRun& run = layout->runs[i];
        // A run's own colour replaces the label's; the label's alpha still fades it.
        const Color own = run.color ? run.color->WithAlpha(run.color->a * text.color.a) : text.color;
        // Uses groupAlpha because own already includes the label's alpha. With label and group
        // both at 0.5, an opaque run colour ends at 0.25; using alpha would make it 0.125.
        DrawRun(run, box, m, 0, own.WithAlpha(own.a * groupAlpha), shifts[i]);
    }
}

// Runs are rasterised at their size on screen, which can come out a little
// wider than the measure they were laid out with; a run never starts inside
// the one before it, or a space before a colour change vanishes on small screens.
const std::vector<float>& Renderer::Impl::RunShifts(const TextLayoutResult& layout, float pixelsPerUnit) {
    std::vector<float>& shifts = layout.drawShifts;
    // The shifts are stored in the layout itself, so the glyph pass reuses what the outline pass
    // worked out. Another scale overwrites them, and the returned reference is good only while the
    // layout lives.
    if (layout.drawShiftsScale == pixelsPerUnit && shifts.size() == layout.runs.size()) return shifts;
    layout.drawShiftsScale = pixelsPerUnit;
    const std::vector<PlacedRun>& runs = layout.runs;
    shifts.assign(runs.size(), 0.0f);
    for (size_t i = 1; i < runs.size(); ++i) {
        const PlacedRun& before = runs[i - 1];
        // A different baseline means another line, whose first run needs no shift.
        if (before.baseline != runs[i].baseline) continue;
        // Must round as DrawRun does, or the width would be measured at another size than the one
        // drawn.
        const int pixels = std::max(1, static_cast<int>(std::lround(before.size * pixelsPerUnit)));
        // Includes the earlier run's own shift, so a push carries along the line. With x = 10, no
        // shift and 45 pixels at 2 per unit, the run ends at 32.5; a next run laid out at 32 moves
        // by 0.5.
        const float drawnEnd = before.x + shifts[i - 1] + Fonts::Width(before.face, pixels, before.text) / pixelsPerUnit;
        shifts[i] = std::max(0.0f, drawnEnd - runs[i].x);
    }
    return shifts;
}

void Renderer::Impl::DrawRun(const PlacedRun& run, const Rect& box, const Affine2D& m, int outline, Color color,
                             float shift) {
    if (color.a <= 0) return;
    const float pixelsPerUnit = PixelsPerUnit(m);
    // Rasterised at the size it shows on screen, so it stays crisp.
    const int pixels = std::max(1, static_cast<int>(std::lround(run.size * pixelsPerUnit)));
    const float unit = 1 / pixelsPerUnit;
    const float ascent = Fonts::LineMetrics(run.face, pixels).ascent;
    // The baseline is measured down from the box's top, while ascent and outline are pixels and
    // need unit. With box.y = 0, height 40, baseline 15, ascent 24, outline 2 and 2 pixels per
    // unit, y is 40 - 15 + 13 = 38, and x moves left by 1 to make room for the stroke.
    const Vec2 topLeft{box.x + run.x + shift - outline * unit, box.y + box.height - run.baseline + (ascent + outline) * unit};
    // Local y points up, so the box starts two font sizes below the top edge, leaving room for
    // descenders and stroke.
    if (!OnScreen({topLeft.x, topLeft.y - run.size * 2, run.width + 2 * outline * unit, run.size * 2}, m)) return;
    // The key holds pixel size and stroke but no colour, so runs that differ only in colour share
    // a key.
    recorder->DrawGlyphs({run.face, pixels, outline, run.text}, topLeft, m, color);
}

}  // namespace engine
