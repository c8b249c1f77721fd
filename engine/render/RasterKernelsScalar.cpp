// The scalar kernels, which the vector ones must match pixel for pixel,
// and the choice of a set.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "engine/render/RasterKernels.h"
#include "engine/render/RowSpans.h"

namespace engine {
namespace {

// "Over" on an ARGB8888 pixel at an integer alpha: one multiply per
// channel, fixed point in 1/256.
inline void Blend(uint32_t& dst, const RasterInk& ink, int a) {
    // Zero leaves the pixel untouched and 256 replaces it outright, so the arithmetic below only
    // sees 1..255.
    if (a <= 0) return;
    if (a >= 256) {
        dst = 0xFF000000u | static_cast<uint32_t>(ink.r << 16 | ink.g << 8 | ink.b);
        return;
    }
    const int dr = static_cast<int>(dst >> 16 & 0xFF);
    const int dg = static_cast<int>(dst >> 8 & 0xFF);
    const int db = static_cast<int>(dst & 0xFF);
    const int da = static_cast<int>(dst >> 24);
    // Moves the channel a / 256 of the way to the ink: 100 towards 200 at 128 gives 150. The shift
    // rounds down for negative differences too, so 200 towards 100 at 1 gives 199; the packed and
    // vector blends have to round the same way.
    const int r = dr + (((ink.r - dr) * a) >> 8);
    const int g = dg + (((ink.g - dg) * a) >> 8);
    const int b = db + (((ink.b - db) * a) >> 8);
    // Alpha moves towards 255 by the same rule, so an opaque pixel stays opaque.
    const int outA = da + (((255 - da) * a) >> 8);
    dst = static_cast<uint32_t>(outA << 24 | r << 16 | g << 8 | b);
}

// Rounds to the nearest step: half coverage of an ink at alpha 0.5 gives 64. Full coverage of an
// opaque ink gives exactly 256, the solid case in Blend.
inline int Alpha(const RasterInk& ink, float coverage) { return static_cast<int>(coverage * ink.a * 256 + 0.5f); }

// Red and blue, then alpha and green, share one multiply each (their
// products never overflow 16 bits); the result is bit for bit Blend's.
void BlendRun(const RasterRow& row, int x0, int x1, const RasterInk& ink, int a) {
    if (a <= 0 || x0 >= x1) return;
    uint32_t* dst = row.pixels;
    if (a >= 256) {
        std::fill(dst + x0, dst + x1, 0xFF000000u | static_cast<uint32_t>(ink.r << 16 | ink.g << 8 | ink.b));
        return;
    }
    // d * (256 - a) + ink * a, shifted by 8, equals Blend's d + ((ink - d) * a >> 8), because 256
    // * d is a whole multiple of 256. The ink's half is the same for the whole run and is
    // multiplied once, outside the loop.
    const uint32_t keep = static_cast<uint32_t>(256 - a);
    const uint32_t srcRB = static_cast<uint32_t>(ink.r << 16 | ink.b) * static_cast<uint32_t>(a);
    // 255 stands in the alpha lane, as that is what alpha blends towards.
    const uint32_t srcAG = static_cast<uint32_t>(255 << 16 | ink.g) * static_cast<uint32_t>(a);
    for (int i = x0; i < x1; ++i) {
        const uint32_t d = dst[i];
        const uint32_t rb = ((srcRB + (d & 0x00FF00FFu) * keep) >> 8) & 0x00FF00FFu;
        // Alpha and green were moved down a byte before multiplying, so their results already lie
        // in the right bytes and need only the mask, where red and blue need the shift as well.
        const uint32_t ag = (srcAG + ((d >> 8) & 0x00FF00FFu) * keep) & 0xFF00FF00u;
        dst[i] = ag | rb;
    }
}

void ShadeShape(const RasterRow& row, int x0, int x1, float p0x, float p0y, float vx, float vy,
                const RasterShape& shape, const RasterInk& ink) {
    // Each position is worked out from x itself, not by adding v step by step, so a row split into
    // several runs gives the same pixels as one run.
    for (int x = x0; x < x1; ++x) {
        const float c = RasterCoverage(shape, p0x + vx * static_cast<float>(x), p0y + vy * static_cast<float>(x));
        if (c > 0) Blend(row.pixels[x], ink, Alpha(ink, c));
    }
}

void BlendCoverage(const RasterRow& row, int x0, int x1, const uint8_t* coverage, const RasterInk& ink) {
    // Dividing by 255 makes a full byte exactly 1, so an opaque ink reaches the solid case.
    for (int i = x0; i < x1; ++i)
        if (coverage[i]) Blend(row.pixels[i], ink, Alpha(ink, static_cast<float>(coverage[i]) / 255.0f));
}

// Coverage (0..255) at a texel position, bilinear; outside is empty.
float SampleAlpha(const RasterGlyphs& src, float u, float v) {
    // Floor, not a plain cast: at u = -0.3 it gives texel -1 and fx = 0.7, so the first texel
    // fades in at the run's border. A cast would give texel 0 and a negative weight.
    const int x0 = static_cast<int>(std::floor(u));
    const int y0 = static_cast<int>(std::floor(v));
    const float fx = u - static_cast<float>(x0);
    const float fy = v - static_cast<float>(y0);
    auto alpha = [&src](int x, int y) -> float {
        if (x < 0 || y < 0 || x >= src.w || y >= src.h) return 0;
        return src.origin[static_cast<std::ptrdiff_t>(y) * src.stride + x];
    };
    const float a00 = alpha(x0, y0);
    const float a10 = alpha(x0 + 1, y0);
    const float a01 = alpha(x0, y0 + 1);
    const float a11 = alpha(x0 + 1, y0 + 1);
    // Blends along x in both rows, then between the rows. The vector sets repeat these float
    // operations in this order to match bit for bit.
    const float top = a00 + (a10 - a00) * fx;
    const float bottom = a01 + (a11 - a01) * fx;
    return top + (bottom - top) * fy;
}

void SampleGlyphs(const RasterRow& row, int x0, int x1, float t0x, float t0y, float vx, float vy,
                  const RasterGlyphs& glyphs, const RasterInk& ink, float* sampled) {
    for (int x = x0; x < x1; ++x) {
        const float tx = t0x + vx * static_cast<float>(x);
        const float ty = t0y + vy * static_cast<float>(x);
        // Texel centres lie at halves, so position 0.5 must read texel 0 alone.
        const float a = SampleAlpha(glyphs, tx - 0.5f, ty - 0.5f);
        const float c = a > 0 ? a / 255.0f : 0;
        if (a > 0) Blend(row.pixels[x], ink, Alpha(ink, c));
        // Stored for empty pixels too, so BlendSampled never meets a stale value. The index is x
        // itself, not x - x0, so the buffer must reach x1.
        if (sampled) sampled[x] = c;
    }
}

void BlendSampled(const RasterRow& row, int x0, int x1, const float* coverage, const RasterInk& ink) {
    // Takes the kept float through the same Alpha, with no rounding to a byte between, and so
    // repeats the first pass exactly.
    for (int x = x0; x < x1; ++x)
        if (coverage[x] > 0) Blend(row.pixels[x], ink, Alpha(ink, coverage[x]));
}

void RoundedRectSpans(const float* ox, const float* oy, int n, float vx, float vy, float hx, float hy, float r, float* lo,
                      float* hi) {
    for (int i = 0; i < n; ++i) {
        const Span s = LineInRoundedRect({ox[i], oy[i]}, {vx, vy}, {hx, hy}, r);
        lo[i] = s.lo;
        hi[i] = s.hi;
    }
}

}  // namespace

float RasterCoverage(const RasterShape& s, float px, float py) {
    const float dx = std::fabs(px - s.cx);
    const float dy = std::fabs(py - s.cy);
    // Skips the square root for points deep inside. It also skips the outline and the right-hand
    // cut, so these extents may only cover points that both leave whole. The default of -1 never
    // matches, as dx and dy are not negative.
    if ((dx < s.wideX && dy < s.wideY) || (dx < s.tallX && dy < s.tallY)) return 1;
    // Measured from the corner circle's centre; both are positive only in a corner. With hx = 50,
    // hy = 20 and radius 8, the point (50, 0) has qx = 8 and qy = -12, and its distance comes to 8
    // - 8 = 0, on the edge.
    const float qx = dx - s.hx + s.radius;
    const float qy = dy - s.hy + s.radius;
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    // Signed distance to the edge, local units: negative inside.
    const float d = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - s.radius;
    float c = 0;
    if (s.soft > 0) {
        // The soft edge's smoothstep, so the fade has no visible start or end.
        const float t = Clamp01(d * s.invSoft + 0.5f);
        // With invSoft = 1 / soft and soft = 10, a point 2.5 outside the edge has t = 0.75 and
        // coverage 0.156; on the edge itself it is 0.5.
        c = 1 - t * t * (3 - 2 * t);
    } else {
        // A pixel-wide ramp across the edge: the exact anti-aliasing of a straight edge.
        c = Clamp01(0.5f - d * s.ppu);
        // Takes away the same shape shrunk by the outline. At ppu 1 and outline 2, d = -1 keeps 1
        // - 0 = 1, while d = -3 gives 1 - 1 = 0.
        if (s.outline > 0) c -= Clamp01(0.5f - (d + s.outline) * s.ppu);
    }
    // Uses px rather than the mirrored dx, since only the right side is cut.
    if (s.clipped) c *= Clamp01(0.5f - (px - s.clipRight) * s.ppu);
    return c;
}

namespace raster_scalar {
// Filled by position, so the order must follow the fields of RasterKernels.
const RasterKernels kKernels{"scalar",     BlendRun,     ShadeShape,      BlendCoverage,
                             SampleGlyphs, BlendSampled, RoundedRectSpans};
}

std::vector<const RasterKernels*> RasterKernels::Available() {
    // Ordered from narrowest to widest: Best takes the last entry.
    std::vector<const RasterKernels*> sets{&raster_scalar::kKernels, &raster_vec128::kKernels};
#if defined(__x86_64__) || defined(__i386__)
    // Needed before the feature test in case this runs during static initialisation.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) sets.push_back(&raster_avx2::kKernels);
#endif
    return sets;
}

const RasterKernels* RasterKernels::Named(const char* name) {
    // A set this processor lacks is not in the list, so its name gives null just as an unknown one
    // does.
    for (const RasterKernels* set : Available())
        if (std::strcmp(set->name, name) == 0) return set;
    return nullptr;
}

const RasterKernels& RasterKernels::Best() {
    // Chosen on the first call and kept, so later changes to the environment have no effect. A
    // name that cannot be used falls through to the widest set.
    static const RasterKernels* chosen = [] {
        if (const char* wanted = std::getenv("ZORVIC_RASTER"))
            if (const RasterKernels* set = Named(wanted)) return set;
        return Available().back();
    }();
    return *chosen;
}

}  // namespace engine
