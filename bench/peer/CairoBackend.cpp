/*
 * Carries out the renderer's drawing calls with cairo on a single in-memory ARGB32 image, through
 * one context that all methods share. Begin resets that context and clears the image, and SetClip
 * sets a pixel clip that lasts until the next SetClip or Begin. Each drawing call sets its own
 * matrix between a save and a restore, so neither its transform nor its inner clips reach the next
 * call. Pictures and glyph runs are converted from SDL surfaces on first use and kept in maps for
 * the backend's lifetime. ReadRgba flushes the image and turns its premultiplied pixels back into
 * plain RGBA bytes.
 */
#include "bench/peer/CairoBackend.h"

#include <SDL2/SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Fonts.h"
#include "engine/render/Pictures.h"

namespace bench {
namespace {

using engine::Affine2D;
using engine::Color;
using engine::Rect;
using engine::ShapeSpec;
using engine::Vec2;

// Replaces the current matrix instead of multiplying into it, so callers save and restore around
// it. Cairo takes the image of the x axis first, then that of the y axis: x' = a*x + c*y + tx and
// y' = b*x + d*y + ty.
void SetMatrix(cairo_t* cr, const Affine2D& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    cairo_set_matrix(cr, &cm);
}

// Only adds to the current path; the caller decides whether to fill it or clip to it, and may add
// a second rectangle first. The straight sides need no calls, because cairo_arc joins each arc to
// the end of the previous one.
void RoundedRect(cairo_t* cr, const Rect& r, float radius) {
    const double x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    // The radius stops at half the shorter side, or opposite arcs would cross: 40 on a 100 by 50
    // rectangle becomes 25.
    const double k = std::clamp<double>(radius, 0, std::min(r.width, r.height) / 2);
    // Drops the current point; otherwise the first arc would be joined by a line to whatever was
    // drawn before it.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x1 - k, y0 + k, k, -M_PI / 2, 0);
    cairo_arc(cr, x1 - k, y1 - k, k, 0, M_PI / 2);
    cairo_arc(cr, x0 + k, y1 - k, k, M_PI / 2, M_PI);
    cairo_arc(cr, x0 + k, y0 + k, k, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// The soft edge's fall-off (1 inside to 0 outside) as gradient stops.
void FalloffStops(cairo_pattern_t* p, Color c, double from, double to) {
    // The stops sit at equal steps between `from` and `to`: from 0.6 to 1 they fall at 0.6, 0.7,
    // 0.8, 0.9 and 1. Before the first stop cairo holds its colour, which keeps the part inside
    // the ramp solid.
    constexpr int kStops = 5;
    for (int i = 0; i < kStops; ++i) {
        const double t = static_cast<double>(i) / (kStops - 1);
        const double strength = engine::SoftEdgeFalloff(static_cast<float>(t));
        cairo_pattern_add_color_stop_rgba(p, from + (to - from) * t, c.r, c.g, c.b, c.a * strength);
    }
}

// Takes over the caller's pattern and releases it, so `p` must not be used afterwards. The
// rectangle bounds the paint, as a gradient by itself extends without end.
void FillWith(cairo_t* cr, cairo_pattern_t* p, double x, double y, double w, double h) {
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

}  // namespace

void CairoBackend::SurfaceFree::operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }

CairoBackend::CairoBackend(int width, int height)
    : width_(width), height_(height), target_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
    cr_ = cairo_create(target_.get());
}

CairoBackend::~CairoBackend() { cairo_destroy(cr_); }

Vec2 CairoBackend::OutputSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

void CairoBackend::Begin(Color clear) {
    cairo_reset_clip(cr_);
    cairo_identity_matrix(cr_);
    // SOURCE overwrites the old pixels where OVER would blend with them, and the colour is set
    // without alpha, so each frame starts opaque. The operator must go back to OVER, which the
    // drawing calls rely on.
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgb(cr_, clear.r, clear.g, clear.b);
    cairo_paint(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
}

void CairoBackend::SetClip(const std::optional<engine::PixelRect>& clip) {
    // Cairo can only intersect a new clip with the current one, so without this reset successive
    // clips could only shrink. No value means the whole image.
    cairo_reset_clip(cr_);
    if (!clip) return;
    // The clip is given in pixels, so no transform may apply to it.
    cairo_identity_matrix(cr_);
    cairo_rectangle(cr_, clip->x, clip->y, clip->w, clip->h);
    cairo_clip(cr_);
}

void CairoBackend::DrawShape(const ShapeSpec& shape, const Affine2D& m, Color color) {
    cairo_save(cr_);
    SetMatrix(cr_, m);
    // The cut is made in the shape's own coordinates, after the matrix is set, so it turns and
    // scales with the shape. For x = 10 and width 100, a clipRight of 60 leaves 50 units; one of 5
    // leaves nothing. It narrows the clip from SetClip, which the restore brings back.
    if (shape.clipRight < shape.rect.x + shape.rect.width) {
        const Rect& r = shape.rect;
        cairo_rectangle(cr_, r.x, r.y, std::max(0.0f, shape.clipRight - r.x), r.height);
        cairo_clip(cr_);
    }
    if (shape.softness > 0) {
        SoftShape(shape, color);
    } else {
        cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a);
        RoundedRect(cr_, shape.rect, shape.radius);
        // The inner rectangle joins the same path, and the even-odd rule makes it a hole; both run
        // in the same direction, so the default winding rule would fill it. Reducing the radius by
        // the outline keeps the ring equally thick round the corners until the inner radius
        // reaches 0.
        if (shape.outline > 0) {
            const float o = shape.outline;
            RoundedRect(cr_, {shape.rect.x + o, shape.rect.y + o, shape.rect.width - 2 * o, shape.rect.height - 2 * o},
                        std::max(0.0f, shape.radius - o));
            cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
        }
        cairo_fill(cr_);
    }
    cairo_restore(cr_);
}

// A solid middle, four bands with linear gradients and four corners with
// radial ones: the rounded rectangle's distance field as cairo can paint it.
void CairoBackend::SoftShape(const ShapeSpec& shape, Color color) {
    const Rect& r = shape.rect;
    const double e = shape.softness / 2;
    const double hx = r.width / 2, hy = r.height / 2;
    // At least half the softness, to give the ramp room inside the corner, but capped last by the
    // half sides so that a and b cannot go negative. A 200 by 100 shape with radius 20 and
    // softness 16 has e = 8, a = 80, b = 30, reach = 28 and a ramp starting at 12/28, about 0.43.
    const double radius = std::min({std::max<double>(shape.radius, e), hx, hy});
    const double cx = r.x + hx, cy = r.y + hy;
    const double a = hx - radius, b = hy - radius;
    const double reach = radius + e;
    // The opaque shape drawn next hides the middle.
    if (!shape.coveredBy && a > 0 && b > 0) {
        cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a);
        cairo_rectangle(cr_, cx - a, cy - b, 2 * a, 2 * b);
        cairo_fill(cr_);
    }
    // DrawShape comes here only with a softness above 0, which keeps `reach` from being zero.
    const double ramp0 = (radius - e) / reach;
    // Sides go +x, -x, +y, -y. Middle, bands and corners meet at their edges without overlapping,
    // so a translucent colour is never blended twice. A band without length is skipped, and a
    // fully round shape is left with just its corners.
    for (int side = 0; side < 4; ++side) {
        const double sx = side == 0 ? 1 : side == 1 ? -1 : 0;
        const double sy = side == 2 ? 1 : side == 3 ? -1 : 0;
        if (sx != 0 && b > 0) {
            const double x = cx + sx * a;
            cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + sx * reach, 0);
            FalloffStops(p, color, ramp0, 1);
            FillWith(cr_, p, sx > 0 ? x : x - reach, cy - b, reach, 2 * b);
        }
        if (sy != 0 && a > 0) {
            const double y = cy + sy * b;
            cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + sy * reach);
            FalloffStops(p, color, ramp0, 1);
            FillWith(cr_, p, cx - a, sy > 0 ? y : y - reach, 2 * a, reach);
        }
    }
    // Bit 0 of the index mirrors x and bit 1 mirrors y. Each gradient is centred on a corner of
    // the solid middle, and its square extends `reach` outwards from there.
    for (int corner = 0; corner < 4; ++corner) {
        const double sx = (corner & 1) ? -1 : 1;
        const double sy = (corner & 2) ? -1 : 1;
        const double x = cx + sx * a, y = cy + sy * b;
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, reach);
        FalloffStops(p, color, ramp0, 1);
        FillWith(cr_, p, sx > 0 ? x : x - reach, sy > 0 ? y : y - reach, reach, reach);
    }
}

// The returned surface belongs to the cache. A name without a picture is not remembered and is
// looked up again next time, unlike a failed run in Mask.
cairo_surface_t* CairoBackend::Picture(const std::string& name) {
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second.get();
    SDL_Surface* src = engine::Pictures::Surface(name);
    if (!src) return nullptr;
    Surface made(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, src->w, src->h));
    cairo_surface_flush(made.get());
    unsigned char* dst = cairo_image_surface_get_data(made.get());
    const int stride = cairo_image_surface_get_stride(made.get());
    for (int y = 0; y < src->h; ++y) {
        const auto* in = static_cast<const uint8_t*>(src->pixels) + y * src->pitch;
        auto* out = reinterpret_cast<uint32_t*>(dst + y * stride);
        for (int x = 0; x < src->w; ++x) {
            const uint32_t a = in[4 * x + 3];
            // Cairo's ARGB32 holds colours already multiplied by alpha, packed in a native 32-bit
            // word, hence shifts instead of byte writes. A value of 200 at alpha 128 is stored as
            // 100.
            auto pre = [a](uint32_t v) { return (v * a + 127) / 255; };
            out[x] = a << 24 | pre(in[4 * x]) << 16 | pre(in[4 * x + 1]) << 8 | pre(in[4 * x + 2]);
        }
    }
    // Pixels written behind cairo's back must be announced, just as the flush had to come before
    // writing them.
    cairo_surface_mark_dirty(made.get());
    return pictures_.emplace(name, std::move(made)).first->second.get();
}

bool CairoBackend::DrawPicture(const ShapeSpec& shape, const Affine2D& m, const std::string& name, Color color) {
    cairo_surface_t* picture = Picture(name);
    if (!picture) return false;
    const Rect& r = shape.rect;
    const double pw = cairo_image_surface_get_width(picture), ph = cairo_image_surface_get_height(picture);
    cairo_save(cr_);
    SetMatrix(cr_, m);
    RoundedRect(cr_, r, shape.radius);
    cairo_clip(cr_);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(picture);
    cairo_matrix_t toPicture;
    // A pattern matrix maps drawing coordinates to picture pixels, not the reverse. The negative y
    // scale puts the picture's first row at the rectangle's largest y: for a 200 by 100 picture in
    // the rectangle (10, 20, 100, 50), the point (10, 70) reads pixel (0, 0) and (110, 20) reads
    // (200, 100).
    cairo_matrix_init(&toPicture, pw / r.width, 0, 0, -ph / r.height, -r.x * pw / r.width, (r.y + r.height) * ph / r.height);
    cairo_pattern_set_matrix(p, &toPicture);
    cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
    cairo_set_source(cr_, p);
    // Only the colour's alpha counts; its red, green and blue do not tint the picture.
    cairo_paint_with_alpha(cr_, color.a);
    cairo_pattern_destroy(p);
    cairo_restore(cr_);
    return true;
}

cairo_surface_t* CairoBackend::Mask(const engine::GlyphRunKey& run) {
    const std::string key = run.CacheKey();
    if (auto it = masks_.find(key); it != masks_.end()) return it->second.get();
    // Stays empty if the run cannot be rendered, and is cached even so: the failure is not
    // retried, DrawGlyphs draws nothing for it, and it counts among the cached rasters.
    Surface made;
    if (SDL_Surface* white = engine::Fonts::RenderWhite(run.face, run.pixelSize, run.outline, run.text)) {
        made.reset(cairo_image_surface_create(CAIRO_FORMAT_A8, white->w, white->h));
        cairo_surface_flush(made.get());
        unsigned char* dst = cairo_image_surface_get_data(made.get());
        const int stride = cairo_image_surface_get_stride(made.get());
        for (int y = 0; y < white->h; ++y) {
            const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(white->pixels) + y * white->pitch);
            for (int x = 0; x < white->w; ++x)
                dst[y * stride + x] = static_cast<unsigned char>((in[x] & white->format->Amask) >> white->format->Ashift);
        }
        cairo_surface_mark_dirty(made.get());
        SDL_FreeSurface(white);
    }
    return masks_.emplace(key, std::move(made)).first->second.get();
}

void CairoBackend::DrawGlyphs(const engine::GlyphRunKey& run, Vec2 topLeft, const Affine2D& m, Color color) {
    cairo_surface_t* mask = Mask(run);
    if (!mask) return;
    const float w = static_cast<float>(cairo_image_surface_get_width(mask));
    const float h = static_cast<float>(cairo_image_surface_get_height(mask));
    Vec2 corners[4];
    // Corner 1 lies along the mask's width from corner 0, and corner 3 along its height. These
    // three fix the matrix below, which sends (w, 0) to corner 1 and (0, h) to corner 3: a mask
    // 100 wide whose top edge spans 50 pixels gets a = 0.5.
    engine::GlyphQuad(topLeft, w, h, m, corners);
    // Texels to pixels, as our backend maps them.
    Affine2D toPixels;
    toPixels.a = (corners[1].x - corners[0].x) / w;
    toPixels.b = (corners[1].y - corners[0].y) / w;
    toPixels.c = (corners[3].x - corners[0].x) / h;
    toPixels.d = (corners[3].y - corners[0].y) / h;
    toPixels.tx = corners[0].x;
    toPixels.ty = corners[0].y;
    cairo_save(cr_);
    SetMatrix(cr_, toPixels);
    cairo_set_source_rgba(cr_, color.r, color.g, color.b, color.a);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(mask);
    // Upright text takes the nearest texel, so its coverage is not blurred; under other transforms
    // it is interpolated.
    cairo_pattern_set_filter(p, engine::IsUpright(m) ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_BILINEAR);
    cairo_mask(cr_, p);
    cairo_pattern_destroy(p);
    cairo_restore(cr_);
}

void CairoBackend::Finish() { cairo_surface_flush(target_.get()); }

// Writes area.w * area.h * 4 bytes, rows packed without padding, so `out` must hold that many. An
// area reaching outside the image returns false with nothing written.
bool CairoBackend::ReadRgba(const engine::PixelRect& area, uint8_t* out) {
    Finish();
    if (area.x < 0 || area.y < 0 || area.x + area.w > width_ || area.y + area.h > height_) return false;
    const unsigned char* data = cairo_image_surface_get_data(target_.get());
    const int stride = cairo_image_surface_get_stride(target_.get());
    for (int y = area.y; y < area.y + area.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = area.x; x < area.x + area.w; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // Undoes the premultiplication, with 0 for a fully transparent pixel instead of a
            // division by zero. Eight-bit rounding makes it inexact: the 200 stored as 100 at
            // alpha 128 comes back as 199.
            auto un = [a](uint32_t v) { return static_cast<uint8_t>(a ? std::min<uint32_t>(255, (v * 255 + a / 2) / a) : 0); };
            *out++ = un(p >> 16 & 0xFF);
            *out++ = un(p >> 8 & 0xFF);
            *out++ = un(p & 0xFF);
            *out++ = static_cast<uint8_t>(a);
        }
    }
    return true;
}

}  // namespace bench
