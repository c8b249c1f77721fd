#pragma once
#include <cstdint>
#include <vector>

// The software backend's inner loops: coverage and blending along one row
// of ARGB8888 pixels. One scalar set and vector sets (128-bit everywhere:
// SSE2 or NEON; 256-bit AVX2 on x86-64), chosen once at run time. Every set
// gives the same pixels bit for bit: the vector code does the scalar code's
// float operations in the same order, and its integer blend is exact.
//
// Plain data only here: the vector sets are built with other instruction
// sets, and nothing inline may leak from them into the rest of the program.

namespace engine {

// An ink as the blend takes it: 0..255 channels, alpha 0..1.
struct RasterInk {
    int r = 0, g = 0, b = 0;
    float a = 0;
};

// A rounded rectangle's coverage, in its local units (see ShapeCoverage).
struct RasterShape {
    float cx = 0, cy = 0;  // centre
    float hx = 0, hy = 0;  // half extents
    float radius = 0;
    float ppu = 1;  // output pixels per local unit
    float outline = 0;
    float soft = 0;
    float invSoft = 0;
    float clipRight = 0;
    bool clipped = false;
    // Surely whole inside these two centred rectangles (half extents).
    float wideX = -1, wideY = -1, tallX = -1, tallY = -1;
};

// A glyph run's coverage bytes: texel (0, 0) at `origin`, rows `stride`
// bytes apart, inside a border of empty texels one wide, readable up to
// four bytes past the bottom-right border texel.
struct RasterGlyphs {
    const uint8_t* origin = nullptr;
    int stride = 0;
    int w = 0;
    int h = 0;
};

// A row of pixels a kernel draws into: pixels[x] exists for x in [lo, hi)
// and no other thread touches it, so the vector kernels may load and store
// whole vectors anywhere in it (storing back unchanged what they do not draw)
// instead of a short run's pixels one by one.
struct RasterRow {
    uint32_t* pixels = nullptr;
    int lo = 0;
    int hi = 0;
};

struct RasterKernels {
    const char* name;
    // Pixels [x0, x1) of a row under one ink at one integer alpha (0..256).
    void (*blendRun)(const RasterRow& row, int x0, int x1, const RasterInk& ink, int alpha);
    // Pixels [x0, x1) of a row whose pixel x centre lies at p0 + x * v
    // (local units), each blended by its own coverage of the shape.
    void (*shadeShape)(const RasterRow& row, int x0, int x1, float p0x, float p0y, float vx, float vy,
                       const RasterShape& shape, const RasterInk& ink);
    // Pixels [x0, x1) each blended by its coverage byte, coverage[x].
    void (*blendCoverage)(const RasterRow& row, int x0, int x1, const uint8_t* coverage, const RasterInk& ink);
    // Pixels [x0, x1) of a row whose pixel x centre lies at texel t0 + x * v,
    // blended by the run's bilinear coverage there; with `sampled`, each
    // pixel's coverage as blendSampled takes it goes to sampled[x].
    void (*sampleGlyphs)(const RasterRow& row, int x0, int x1, float t0x, float t0y, float vx, float vy,
                         const RasterGlyphs& glyphs, const RasterInk& ink, float* sampled);
    // Pixels [x0, x1) each blended by coverage[x] (0..1) as sampleGlyphs
    // kept it: the same pixels as sampling again.
    void (*blendSampled)(const RasterRow& row, int x0, int x1, const float* coverage, const RasterInk& ink);
    // For n rows, where the line o + s * v (s in pixels, o and v local
    // units from the centre) lies inside the rounded rectangle of half
    // extents (hx, hy) and corner radius r: the range of s, as RowSpans'
    // LineInRoundedRect gives it in its general case (0 <= r <= hx, hy; v
    // neither zero nor along x).
    void (*roundedRectSpans)(const float* ox, const float* oy, int n, float vx, float vy, float hx, float hy, float r,
                             float* lo, float* hi);

    // The fastest set this processor runs, or the one ZORVIC_RASTER names
    // ("scalar", "vec128", "avx2") when it runs that one.
    static const RasterKernels& Best();
    // Every set this processor runs, the scalar one first.
    static std::vector<const RasterKernels*> Available();
    // A set by name when this processor runs it, else null.
    static const RasterKernels* Named(const char* name);
};

// A shape's coverage (0..1) at a local point, as every kernel set computes it.
float RasterCoverage(const RasterShape& s, float px, float py);

// The per-set entry points (RasterKernels*.cpp).
namespace raster_scalar {
extern const RasterKernels kKernels;
}
namespace raster_vec128 {
extern const RasterKernels kKernels;
}
#if defined(__x86_64__) || defined(__i386__)
namespace raster_avx2 {
extern const RasterKernels kKernels;
}
#endif

}  // namespace engine
