#include "engine/render/SoftwareBackend.h"

#include <SDL2/SDL.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Background.h"
#include "engine/render/Pictures.h"
#include "engine/render/RasterKernels.h"
#include "engine/render/RowSpans.h"

// [SECTION] Pixels: blending, sampling
// [SECTION] Shapes: distance to a rounded rectangle
// [SECTION] Bands: threads sharing a frame
// [SECTION] Backend

namespace engine {
namespace {

// Text rasters kept between frames: several screens of labels (about two
// million texels, one byte each). A long session meets new texts every
// level; past this the oldest go, so the memory stays flat.
constexpr size_t kGlyphBudgetBytes = 2u << 20;
constexpr size_t kGlyphBudgetCount = 4096;
// Turned runs' kept coverage, four bytes per pixel: a few boards of labels.
constexpr size_t kSampledBudgetBytes = 4u << 20;
constexpr size_t kSampledBudgetCount = 4096;
// Far beyond any screen; keeps a frame's byte count well inside size_t and int.
constexpr int kMaxSide = 16384;

// [SECTION] Pixels: blending, sampling

RasterInk InkOf(Color c) {
    return {static_cast<int>(std::lround(Clamp01(c.r) * 255)), static_cast<int>(std::lround(Clamp01(c.g) * 255)),
            static_cast<int>(std::lround(Clamp01(c.b) * 255)), Clamp01(c.a)};
}

inline Uint32* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
}

// Row y with pixel `from` as its pixel 0, for the kernels.
inline RasterRow KernelRow(SDL_Surface* s, int y, int from) { return {Row(s, y) + from, -from, s->w - from}; }

// A picture's colour at a texel position, bilinear on premultiplied
// values (so transparent texels do not darken the edges), clamped at the edges.
Color SamplePicture(const SDL_Surface* src, float u, float v) {
    const int x0 = static_cast<int>(std::floor(u));
    const int y0 = static_cast<int>(std::floor(v));
    const float fx = u - static_cast<float>(x0);
    const float fy = v - static_cast<float>(y0);
    float sum[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        const int x = std::clamp(x0 + (k & 1), 0, src->w - 1);
        const int y = std::clamp(y0 + (k >> 1), 0, src->h - 1);
        const float w = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
        const Uint8* p = static_cast<const Uint8*>(src->pixels) + y * src->pitch + x * 4;
        const float a = p[3] / 255.0f * w;
        sum[0] += p[0] * a;
        sum[1] += p[1] * a;
        sum[2] += p[2] * a;
        sum[3] += a;
    }
    if (sum[3] <= 0) return Color::Clear();
    return {sum[0] / sum[3] / 255, sum[1] / sum[3] / 255, sum[2] / sum[3] / 255, sum[3]};
}

// Blend's integer alpha for a coverage.
inline int InkAlpha(const RasterInk& ink, float coverage) { return static_cast<int>(coverage * ink.a * 256 + 0.5f); }

// [SECTION] Shapes: distance to a rounded rectangle

// Coverage of a ShapeSpec at a local point, for output pixels of ppu local units.
class ShapeCoverage {
public:
    ShapeCoverage(const ShapeSpec& s, float pixelsPerUnit) {
        const Vec2 centre = s.rect.center();
        shape_.cx = centre.x;
        shape_.cy = centre.y;
        shape_.hx = s.rect.width / 2;
        shape_.hy = s.rect.height / 2;
        shape_.radius = std::clamp(s.radius, 0.0f, std::max(0.0f, std::min(shape_.hx, shape_.hy)));
        shape_.ppu = pixelsPerUnit;
        shape_.outline = s.outline;
        shape_.soft = s.softness;
        shape_.invSoft = s.softness > 0 ? 1 / s.softness : 0;
        shape_.clipRight = s.clipRight;
        shape_.clipped = s.clipRight < s.rect.x + s.rect.width;
        // Full coverage a pixel (or half the softness) in from the edge: the
        // cross of the two inner rectangles, a test far cheaper than the distance.
        if (shape_.outline <= 0 && !shape_.clipped) {
            const float margin = shape_.soft / 2 + 1 / shape_.ppu;
            shape_.wideX = shape_.hx - margin;
            shape_.wideY = shape_.hy - shape_.radius - margin;
            shape_.tallX = shape_.hx - shape_.radius - margin;
            shape_.tallY = shape_.hy - margin;
        }
    }

    float operator()(Vec2 p) const { return RasterCoverage(shape_, p.x, p.y); }

    const RasterShape& Shape() const { return shape_; }
    Vec2 Centre() const { return {shape_.cx, shape_.cy}; }
    Vec2 Half() const { return {shape_.hx, shape_.hy}; }
    float Radius() const { return shape_.radius; }
    // Distances to the edge inside which coverage is whole, and past which it is nothing.
    float WholeWithin() const { return shape_.soft > 0 ? -shape_.soft / 2 : -0.5f / shape_.ppu; }
    float NothingPast() const { return shape_.soft > 0 ? shape_.soft / 2 : 0.5f / shape_.ppu; }
    float Outline() const { return shape_.outline; }
    float HalfPixel() const { return 0.5f / shape_.ppu; }
    bool Clipped() const { return shape_.clipped; }
    float ClipRight() const { return shape_.clipRight; }

private:
    RasterShape shape_;
};

// Rows a shape's spans are found for at once.
constexpr int kSpanRows = 8;

// LineInOffsetRoundedRect for up to kSpanRows rows at offsets o[i] from
// the rectangle's centre: through the kernels in the general case, which
// is every turned row.
void OffsetSpans(const RasterKernels& k, const float* ox, const float* oy, int n, Vec2 v, Vec2 half, float radius,
                 float t, Span* out) {
    // LineInOffsetRoundedRect's and LineInRoundedRect's own clamps.
    const float r0 = std::clamp(radius, 0.0f, std::max(0.0f, std::min(half.x, half.y)));
    const Vec2 grown{half.x + t, half.y + t};
    const bool general = grown.x >= 0 && grown.y >= 0 && !(v.y == 0 && v.x != 0) && v.x * v.x + v.y * v.y > 0;
    if (!general) {
        for (int i = 0; i < n; ++i) out[i] = LineInOffsetRoundedRect({ox[i], oy[i]}, v, half, radius, t);
        return;
    }
    const float r = std::clamp(std::max(r0 + t, 0.0f), 0.0f, std::min(grown.x, grown.y));
    float lo[kSpanRows], hi[kSpanRows];
    k.roundedRectSpans(ox, oy, n, v.x, v.y, grown.x, grown.y, r, lo, hi);
    for (int i = 0; i < n; ++i) out[i] = {lo[i], hi[i]};
}

// Pixels of a shape, row by row: each row's range is found exactly from
// the geometry, its inside is handed over whole (`fill`), what an opaque
// shape drawn next hides and an outline's hole are skipped, and only the
// pixels across an edge get their own coverage (`shade`, a run at a time).
// Every range is a pixel short inside and a pixel long outside, so rounding
// never turns a partial pixel into a whole one. The ranges of a few rows
// are found together.
template <class Fill, class Shade>
void WalkShapeRows(SDL_Surface* s, const RasterKernels& k, const PixelRect& area, const Affine2D& toLocal,
                   const ShapeSpec& spec, const ShapeCoverage& coverage, Fill fill, Shade shade) {
    const Vec2 v{toLocal.a, toLocal.b};
    const float pixel = std::max(std::hypot(toLocal.a, toLocal.b), std::hypot(toLocal.c, toLocal.d));
    const Vec2 centre = coverage.Centre();
    const Vec2 half = coverage.Half();
    const float radius = coverage.Radius();
    const bool solidInside = coverage.Outline() <= 0;
    const int from = area.x;
    const int to = area.x + area.w;
    for (int y0 = area.y; y0 < area.y + area.h; y0 += kSpanRows) {
        const int rows = std::min(kSpanRows, area.y + area.h - y0);
        // Each row's first pixel centre in local units; pixel x is at p0 + (x - from) * v.
        Vec2 p0[kSpanRows];
        float ox[kSpanRows], oy[kSpanRows], cx[kSpanRows], cy[kSpanRows];
        for (int i = 0; i < rows; ++i) {
            p0[i] = toLocal.Apply({static_cast<float>(from) + 0.5f, static_cast<float>(y0 + i) + 0.5f});
            const Vec2 o = p0[i] - centre;
            ox[i] = o.x;
            oy[i] = o.y;
        }
        Span outer[kSpanRows], inner[kSpanRows], hidden[kSpanRows];
        OffsetSpans(k, ox, oy, rows, v, half, radius, coverage.NothingPast() + pixel, outer);
        // An outline's inside is empty.
        OffsetSpans(k, ox, oy, rows, v, half, radius,
                    solidInside ? coverage.WholeWithin() - pixel : -coverage.Outline() - coverage.HalfPixel() - pixel,
                    inner);
        if (spec.coveredBy) {
            const Rect& c = *spec.coveredBy;
            for (int i = 0; i < rows; ++i) {
                const Vec2 oc = p0[i] - c.center();
                cx[i] = oc.x;
                cy[i] = oc.y;
            }
            OffsetSpans(k, cx, cy, rows, v, {c.width / 2, c.height / 2}, spec.coveredRadius, -pixel, hidden);
        }
        for (int i = 0; i < rows; ++i) {
            Span out = outer[i];
            if (coverage.Clipped())
                out = out.Cut(LineLeftOf(p0[i].x, v.x, coverage.ClipRight() + coverage.HalfPixel() + pixel));
            int x0 = 0, x1 = 0;
            PixelsOf(out, 0, to - from, x0, x1);
            if (x0 >= x1) continue;
            int f0 = 0, f1 = 0, h0 = 0, h1 = 0;
            if (solidInside) {
                Span in = inner[i];
                if (coverage.Clipped())
                    in = in.Cut(LineLeftOf(p0[i].x, v.x, coverage.ClipRight() - coverage.HalfPixel() - pixel));
                PixelsOf(in, x0, x1, f0, f1);
            } else {
                PixelsOf(inner[i], x0, x1, h0, h1);
            }
            if (spec.coveredBy) PixelsOf(hidden[i], x0, x1, h0, h1);
            const RasterRow row = KernelRow(s, y0 + i, from);
            int x = x0;
            while (x < x1) {
                if (x >= h0 && x < h1) {
                    x = h1;
                } else if (x >= f0 && x < f1) {
                    const int end = (h0 > x && h0 < f1) ? h0 : f1;
                    fill(row, x, end, p0[i], v);
                    x = end;
                } else {
                    // Edge pixels up to the next hidden or whole ones.
                    int end = x1;
                    if (h0 < h1 && h0 > x) end = std::min(end, h0);
                    if (f0 < f1 && f0 > x) end = std::min(end, f0);
                    shade(row, x, end, p0[i], v);
                    x = end;
                }
            }
        }
    }
}

// [SECTION] Bands: threads sharing a frame

// A few threads that run the bands of a job alongside the calling thread:
// each takes the next band left until none is, so a slow band does not
// hold the others up. A job is over when its bands are done, whoever did
// them: a helper the system has not woken yet (its core busy with another
// program) finds nothing left when it wakes, and the frame never waits
// for it.
class BandWorkers {
public:
    explicit BandWorkers(int helpers) {
        for (int i = 0; i < helpers; ++i) threads_.emplace_back([this] { Work(); });
    }
    ~BandWorkers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    // job(0) .. job(count - 1), each once; returns when all have run.
    void Run(int count, const std::function<void(int)>& job) {
        uint32_t generation = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            generation = ++generation_;
            job_ = &job;
            count_ = count;
            done_.store(0, std::memory_order_relaxed);
            next_.store(Ticket(generation, 0), std::memory_order_release);
        }
        wake_.notify_all();
        Take(job, count, generation);
        std::unique_lock<std::mutex> lock(mutex_);
        finished_.wait(lock, [&] { return done_.load(std::memory_order_acquire) == count; });
        job_ = nullptr;
    }

private:
    // The job's generation and its next band in one word, so a helper still
    // holding an earlier job can never take a band of this one.
    static uint64_t Ticket(uint32_t generation, uint32_t band) { return uint64_t{generation} << 32 | band; }

    void Take(const std::function<void(int)>& job, int count, uint32_t generation) {
        for (;;) {
            uint64_t ticket = next_.load(std::memory_order_acquire);
            int band = 0;
            do {
                band = static_cast<int>(ticket & 0xFFFFFFFFu);
                if (ticket >> 32 != generation || band >= count) return;
            } while (!next_.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel));
            job(band);
            if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
                std::lock_guard<std::mutex> lock(mutex_);
                finished_.notify_one();
            }
        }
    }

    void Work() {
        uint32_t seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_) return;
            seen = generation_;
            // Read under the lock: the job is alive until its last band is done.
            const std::function<void(int)>* job = job_;
            const int count = count_;
            lock.unlock();
            if (job) Take(*job, count, seen);
            lock.lock();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0;
    std::atomic<uint64_t> next_{0};
    std::atomic<int> done_{0};
    uint32_t generation_ = 0;
    bool stop_ = false;
};

// Threads for a backend that was given none: one per core, a few at most
// (past that the memory bus, not the arithmetic, sets the pace).
int MachineThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores, 1u, 4u));
}

// The rows [y0, y1) of an area.
PixelRect RowsOf(const PixelRect& area, int y0, int y1) { return Intersect(area, {area.x, y0, area.w, y1 - y0}); }

}  // namespace

// [SECTION] Backend

// One drawing call with everything it reads resolved: the area it may
// touch (already within its clip), the inverse transform, the raster.
struct SoftwareBackend::Op {
    enum class Kind : uint8_t { Shape, Picture, Glyphs, TurnedGlyphs, SampledGlyphs } kind = Kind::Shape;
    PixelRect area;
    ShapeSpec shape;
    // Shapes and pictures: output pixel to local units. Turned glyphs: to texels.
    Affine2D toLocal;
    float ppu = 0;
    Color color;
    const SDL_Surface* pixels = nullptr;
    const GlyphRaster* glyphs = nullptr;
    // Turned glyphs: where their coverage is kept, or (SampledGlyphs) read from.
    engine::SampledGlyphs* sampled = nullptr;
    // Upright glyphs: the output pixel of the raster's top-left texel.
    int ox = 0;
    int oy = 0;
};

struct SoftwareBackend::Frame {
    int threads = 1;
    int bands = 1;
    std::unique_ptr<BandWorkers> workers;
    // Begun and not yet drawn.
    bool pending = false;
    Uint32 clear = 0;
    std::vector<Op> ops;
    // Coverage the noted calls fill: whole once the frame is drawn.
    std::vector<SampledGlyphs*> filling;
    // The pixels' first touch (the kernel's page faults and zeroing), done
    // aside while the caller goes on starting up; joined before any use.
    std::thread firstTouch;
    void Touched() {
        if (firstTouch.joinable()) firstTouch.join();
    }
};

namespace {

void Clear(SDL_Surface* s, Uint32 pixel, int y0, int y1) {
    for (int y = y0; y < y1; ++y) std::fill(Row(s, y), Row(s, y) + s->w, pixel);
}

// Draws the op's pixels within `area` (the op's area or some of its rows).
void Raster(SDL_Surface* s, const RasterKernels& k, const SoftwareBackend::Op& op, const PixelRect& area) {
    using Kind = SoftwareBackend::Op::Kind;
    if (area.w <= 0 || area.h <= 0) return;
    switch (op.kind) {
        case Kind::Shape: {
            const RasterInk ink = InkOf(op.color);
            const ShapeCoverage coverage(op.shape, op.ppu);
            const int whole = InkAlpha(ink, 1);
            WalkShapeRows(
                s, k, area, op.toLocal, op.shape, coverage,
                [&](const RasterRow& row, int x0, int x1, Vec2, Vec2) { k.blendRun(row, x0, x1, ink, whole); },
                [&](const RasterRow& row, int x0, int x1, Vec2 p0, Vec2 v) {
                    k.shadeShape(row, x0, x1, p0.x, p0.y, v.x, v.y, coverage.Shape(), ink);
                });
            break;
        }
        case Kind::Picture: {
            const ShapeCoverage coverage(op.shape, op.ppu);
            const Affine2D uv = UvMap(op.shape.rect);
            const SDL_Surface* pixels = op.pixels;
            const Color color = op.color;
            const float w = static_cast<float>(pixels->w);
            const float h = static_cast<float>(pixels->h);
            auto paint = [&](const RasterRow& row, int x, Vec2 p, float c) {
                const Vec2 t = uv.Apply(p);
                const Color texel = SamplePicture(pixels, t.x * w - 0.5f, t.y * h - 0.5f);
                const RasterInk ink = InkOf(Color(texel.r * color.r, texel.g * color.g, texel.b * color.b, texel.a * color.a));
                k.blendRun(row, x, x + 1, ink, InkAlpha(ink, c));
            };
            WalkShapeRows(
                s, k, area, op.toLocal, op.shape, coverage,
                [&](const RasterRow& row, int x0, int x1, Vec2 p0, Vec2 v) {
                    for (int x = x0; x < x1; ++x) paint(row, x, p0 + v * static_cast<float>(x), 1);
                },
                [&](const RasterRow& row, int x0, int x1, Vec2 p0, Vec2 v) {
                    for (int x = x0; x < x1; ++x) {
                        const Vec2 p = p0 + v * static_cast<float>(x);
                        const float c = coverage(p);
                        if (c > 0) paint(row, x, p, c);
                    }
                });
            break;
        }
        case Kind::Glyphs: {
            // Texel for pixel.
            const GlyphRaster& glyphs = *op.glyphs;
            const RasterInk ink = InkOf(op.color);
            for (int y = area.y; y < area.y + area.h; ++y)
                k.blendCoverage(KernelRow(s, y, area.x), 0, area.w, glyphs.Row(y - op.oy) + (area.x - op.ox), ink);
            break;
        }
        case Kind::TurnedGlyphs: {
            const GlyphRaster& glyphs = *op.glyphs;
            const RasterGlyphs texels{glyphs.Row(0), glyphs.Stride(), glyphs.w, glyphs.h};
            const RasterInk ink = InkOf(op.color);
            // Only the pixels whose filter footprint meets the run's inked
            // texels: a sample reaches half a texel past them (and a sixteenth
            // more leaves room for rounding).
            const Affine2D& toTexels = op.toLocal;
            const Vec2 v{toTexels.a, toTexels.b};
            const Vec2 half{static_cast<float>(glyphs.inkW) / 2, static_cast<float>(glyphs.inkH) / 2};
            const Vec2 centre{static_cast<float>(glyphs.inkX) + half.x, static_cast<float>(glyphs.inkY) + half.y};
            for (int y = area.y; y < area.y + area.h; ++y) {
                const Vec2 t0 = toTexels.Apply({static_cast<float>(area.x) + 0.5f, static_cast<float>(y) + 0.5f});
                int x0 = 0, x1 = 0;
                PixelsOf(LineInRoundedRect(t0 - centre, v, {half.x + 0.5625f, half.y + 0.5625f}, 0), 0, area.w, x0, x1);
                float* keep = nullptr;
                if (SampledGlyphs* kept = op.sampled) {
                    const int r = y - op.area.y;
                    kept->spans[2 * r] = x0;
                    kept->spans[2 * r + 1] = x1;
                    keep = kept->coverage.get() + static_cast<ptrdiff_t>(r) * kept->w;
                }
                k.sampleGlyphs(KernelRow(s, y, area.x), x0, x1, t0.x, t0.y, v.x, v.y, texels, ink, keep);
            }
            break;
        }
        case Kind::SampledGlyphs: {
            const SampledGlyphs& kept = *op.sampled;
            const RasterInk ink = InkOf(op.color);
            for (int y = area.y; y < area.y + area.h; ++y) {
                const int r = y - op.area.y;
                k.blendSampled(KernelRow(s, y, area.x), kept.spans[2 * r], kept.spans[2 * r + 1],
                               kept.coverage.get() + static_cast<ptrdiff_t>(r) * kept.w, ink);
            }
            break;
        }
    }
}

}  // namespace

void SoftwareBackend::Free::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
void SoftwareBackend::FreePixels::operator()(void* p) const { std::free(p); }

SoftwareBackend::SoftwareBackend(int width, int height, int threads, int bands)
    : clip_{0, 0, width, height},
      glyphs_(kGlyphBudgetBytes, kGlyphBudgetCount),
      sampled_(kSampledBudgetBytes, kSampledBudgetCount),
      frame_(std::make_unique<Frame>()),
      kernels_(&RasterKernels::Best()) {
    StartThreads(threads, bands);
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        SDL_SetError("bad frame size %dx%d", width, height);
        return;
    }
    // Our own pixels rather than SDL's, which zeroes them all: Begin paints
    // every one anyway, and that first touch is a launch's largest page-fault
    // bill. Huge pages, where the system has them, cut it to a few faults
    // and keep the frame's rows in few TLB entries.
    const size_t pitch = static_cast<size_t>(width) * 4;
    const size_t bytes = pitch * static_cast<size_t>(height);
    constexpr size_t kHugePage = size_t{2} << 20;
    void* pixels = nullptr;
    if (posix_memalign(&pixels, bytes >= kHugePage ? kHugePage : 64, bytes) != 0) {
        SDL_SetError("out of memory for a %dx%d frame", width, height);
        return;
    }
#ifdef MADV_HUGEPAGE
    if (bytes >= kHugePage) madvise(pixels, bytes, MADV_HUGEPAGE);
#endif
    pixels_.reset(pixels);
    auto touch = [pixels, bytes] {
        auto* bytesOf = static_cast<volatile uint8_t*>(pixels);
        for (size_t i = 0; i < bytes; i += 4096) bytesOf[i] = 0;
    };
#ifdef ZORVIC_NO_THREADS
    touch();
#else
    frame_->firstTouch = std::thread(touch);
#endif
    surface_.reset(SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, static_cast<int>(pitch),
                                                      SDL_PIXELFORMAT_ARGB8888));
}

SoftwareBackend::SoftwareBackend(SDL_Surface* target, int threads, int bands)
    : clip_{0, 0, target->w, target->h},
      glyphs_(kGlyphBudgetBytes, kGlyphBudgetCount),
      sampled_(kSampledBudgetBytes, kSampledBudgetCount),
      frame_(std::make_unique<Frame>()),
      kernels_(&RasterKernels::Best()) {
    StartThreads(threads, bands);
    if (target->format->BytesPerPixel != 4 || target->format->Rshift != 16 || target->format->Bshift != 0) {
        SDL_SetError("the target's pixels are not 32-bit RGB");
        return;
    }
    surface_.reset(SDL_CreateRGBSurfaceWithFormatFrom(target->pixels, target->w, target->h, 32, target->pitch,
                                                      SDL_PIXELFORMAT_ARGB8888));
}

void SoftwareBackend::StartThreads(int threads, int bands) {
    frame_->threads = threads > 0 ? threads : MachineThreads();
#ifdef ZORVIC_NO_THREADS
    frame_->threads = 1;  // every band on the calling thread
#endif
    // Many bands per thread even out bands of unequal cost (measured: 8 per
    // thread beats 2 or 4); walking a frame's calls past a band costs little.
    frame_->bands = bands > 0 ? bands : frame_->threads * 8;
    if (frame_->threads > 1) frame_->workers = std::make_unique<BandWorkers>(frame_->threads - 1);
}

SoftwareBackend::~SoftwareBackend() { frame_->Touched(); }

int SoftwareBackend::Threads() const { return frame_->threads; }

const SDL_Surface* SoftwareBackend::Surface() {
    frame_->Touched();
    Finish();
    return surface_.get();
}

Vec2 SoftwareBackend::OutputSize() const {
    return {static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
}

void SoftwareBackend::Begin(Color clear) {
    frame_->Touched();
    clip_ = {0, 0, surface_->w, surface_->h};
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
    const Uint32 pixel = SDL_MapRGBA(surface_->format, byte(clear.r), byte(clear.g), byte(clear.b), 255);
    // A frame begun and never finished is wholly painted over (and the
    // coverage its calls were to keep is filled again when next drawn).
    frame_->ops.clear();
    frame_->filling.clear();
    if (!frame_->workers) {
        Clear(surface_.get(), pixel, 0, surface_->h);
        return;
    }
    frame_->clear = pixel;
    frame_->pending = true;
}

void SoftwareBackend::SetClip(const std::optional<PixelRect>& clip) {
    const PixelRect whole{0, 0, surface_->w, surface_->h};
    clip_ = clip ? Intersect(*clip, whole) : whole;
}

PixelRect SoftwareBackend::Reach(const Rect& local, float margin, const Affine2D& m) const {
    return Intersect(PixelBounds(Grown(local, margin / PixelsPerUnit(m)), m), clip_);
}

void SoftwareBackend::Add(const Op& op) {
    if (op.area.w <= 0 || op.area.h <= 0) return;
    frame_->Touched();
    const bool fills = op.kind == Op::Kind::TurnedGlyphs && op.sampled;
    if (frame_->pending) {
        frame_->ops.push_back(op);
        if (fills) frame_->filling.push_back(op.sampled);
    } else {
        Raster(surface_.get(), *kernels_, op, op.area);
        if (fills) op.sampled->ready = true;
    }
}

void SoftwareBackend::DrawShape(const ShapeSpec& shape, const Affine2D& m, Color color) {
    const float ppu = PixelsPerUnit(m);
    if (ppu <= 0 || color.a <= 0) return;
    // Too faint to change any pixel.
    if (InkAlpha(InkOf(color), 1) <= 0) return;
    Op op;
    op.kind = Op::Kind::Shape;
    op.area = Reach(shape.rect, shape.softness * ppu / 2 + 1, m);
    op.shape = shape;
    op.toLocal = m.Inverse();
    op.ppu = ppu;
    op.color = color;
    Add(op);
}

bool SoftwareBackend::DrawPicture(const ShapeSpec& shape, const Affine2D& m, const std::string& picture, Color color) {
    const SDL_Surface* pixels = Pictures::Surface(picture);
    if (!pixels) return false;
    const float ppu = PixelsPerUnit(m);
    if (ppu <= 0) return true;
    Op op;
    op.kind = Op::Kind::Picture;
    op.area = Reach(shape.rect, 1, m);
    op.shape = shape;
    op.toLocal = m.Inverse();
    op.ppu = ppu;
    op.color = color;
    op.pixels = pixels;
    Add(op);
    return true;
}

namespace {

// The smallest box around a raster's non-zero texels (none: all zero).
void InkBox(GlyphRaster& raster) {
    int x0 = raster.w, y0 = raster.h, x1 = 0, y1 = 0;
    for (int y = 0; y < raster.h; ++y) {
        const uint8_t* row = raster.Row(y);
        int first = 0;
        while (first < raster.w && row[first] == 0) ++first;
        if (first == raster.w) continue;
        int last = raster.w - 1;
        while (row[last] == 0) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last + 1);
        y0 = std::min(y0, y);
        y1 = y + 1;
    }
    if (x1 <= x0) return;
    raster.inkX = x0;
    raster.inkY = y0;
    raster.inkW = x1 - x0;
    raster.inkH = y1 - y0;
}

}  // namespace

const GlyphRaster* SoftwareBackend::Glyphs(const GlyphRunKey& run) {
    const std::string key = run.CacheKey();
    if (const GlyphRaster* hit = glyphs_.Find(key)) return hit->w > 0 ? hit : nullptr;
    // A run that cannot be drawn is remembered as empty, not retried each frame.
    GlyphRaster raster;
    if (SDL_Surface* white = Fonts::RenderWhite(run.face, run.pixelSize, run.outline, run.text)) {
        // The text is drawn white, so its alpha is all there is to keep: a
        // quarter of the ARGB raster's memory.
        if (white->w > 0 && white->h > 0 && white->format->BytesPerPixel == 4) {
            raster.w = white->w;
            raster.h = white->h;
            raster.alpha.reset(new uint8_t[GlyphRaster::Bytes(raster.w, raster.h)]());
            const Uint32 aMask = white->format->Amask;
            const int aShift = white->format->Ashift;
            for (int y = 0; y < raster.h; ++y) {
                const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(white->pixels) +
                                                                  static_cast<ptrdiff_t>(y) * white->pitch);
                uint8_t* dst = raster.Row(y);
                for (int x = 0; x < raster.w; ++x) dst[x] = static_cast<uint8_t>((src[x] & aMask) >> aShift);
            }
            InkBox(raster);
        }
        SDL_FreeSurface(white);
    }
    const size_t bytes = raster.w > 0 ? GlyphRaster::Bytes(raster.w, raster.h) : 0;
    const GlyphRaster& kept = glyphs_.Insert(key, std::move(raster), bytes);
    return kept.w > 0 ? &kept : nullptr;
}

void SoftwareBackend::DrawGlyphs(const GlyphRunKey& run, Vec2 topLeft, const Affine2D& m, Color color) {
    const GlyphRaster* glyphs = Glyphs(run);
    // A run of only spaces leaves no mark.
    if (!glyphs || color.a <= 0 || glyphs->inkW <= 0) return;
    Vec2 corners[4];
    GlyphQuad(topLeft, static_cast<float>(glyphs->w), static_cast<float>(glyphs->h), m, corners);
    Op op;
    op.color = color;
    op.glyphs = glyphs;
    if (IsUpright(m)) {
        op.kind = Op::Kind::Glyphs;
        op.ox = static_cast<int>(corners[0].x);
        op.oy = static_cast<int>(corners[0].y);
        op.area = Intersect({op.ox + glyphs->inkX, op.oy + glyphs->inkY, glyphs->inkW, glyphs->inkH}, clip_);
        Add(op);
        return;
    }
    // Texels to pixels: the quad's edges per texel.
    Affine2D toPixels;
    toPixels.a = (corners[1].x - corners[0].x) / static_cast<float>(glyphs->w);
    toPixels.b = (corners[1].y - corners[0].y) / static_cast<float>(glyphs->w);
    toPixels.c = (corners[3].x - corners[0].x) / static_cast<float>(glyphs->h);
    toPixels.d = (corners[3].y - corners[0].y) / static_cast<float>(glyphs->h);
    toPixels.tx = corners[0].x;
    toPixels.ty = corners[0].y;
    // The whole run's quad: its left edge is where each row's texel
    // positions are stepped from (Raster keeps to the inked texels).
    const PixelRect reach = Bounds(corners, 4);
    op.kind = Op::Kind::TurnedGlyphs;
    op.area = Intersect({reach.x - 1, reach.y - 1, reach.w + 2, reach.h + 2}, clip_);
    op.toLocal = toPixels.Inverse();
    if (op.area.w <= 0 || op.area.h <= 0) return;
    op.sampled = Sampled(run, op);
    if (op.sampled && op.sampled->ready) {
        op.kind = Op::Kind::SampledGlyphs;
        ++sampledReused_;
    }
    Add(op);
}

SampledGlyphs* SoftwareBackend::Sampled(const GlyphRunKey& run, const Op& op) {
    // Everything the filtered pixels depend on: the run, the exact
    // transform, and the area whose left edge the rows are stepped from.
    std::string key = run.CacheKey();
    const Affine2D& t = op.toLocal;
    const float floats[] = {t.a, t.b, t.c, t.d, t.tx, t.ty};
    const int ints[] = {op.area.x, op.area.y, op.area.w, op.area.h};
    key.push_back('\0');
    key.append(reinterpret_cast<const char*>(floats), sizeof floats);
    key.append(reinterpret_cast<const char*>(ints), sizeof ints);
    SampledGlyphs* found = sampled_.Find(key);
    if (!found) {
        // Seen once: only noted, so a run that moves every frame costs no copy.
        sampled_.Insert(key, SampledGlyphs{}, 0);
        return nullptr;
    }
    if (found->coverage) return found;
    SampledGlyphs kept;
    kept.w = op.area.w;
    kept.h = op.area.h;
    const size_t pixels = static_cast<size_t>(kept.w) * static_cast<size_t>(kept.h);
    kept.spans.reset(new int[static_cast<size_t>(kept.h) * 2]);
    kept.coverage.reset(new float[pixels]);
    const size_t bytes = pixels * sizeof(float) + static_cast<size_t>(kept.h) * 2 * sizeof(int);
    return &sampled_.Insert(key, std::move(kept), bytes);
}

void SoftwareBackend::Finish() {
    Frame& f = *frame_;
    if (!f.pending) return;
    f.pending = false;
    SDL_Surface* s = surface_.get();
    const int bands = std::max(1, std::min(f.bands, s->h));
    // Every band replays every call in order, cut to its rows: rows never
    // meet, and a pixel sees the same calls in the same order as when drawn at once.
    f.workers->Run(bands, [&](int band) {
        const int y0 = static_cast<int>(static_cast<int64_t>(s->h) * band / bands);
        const int y1 = static_cast<int>(static_cast<int64_t>(s->h) * (band + 1) / bands);
        Clear(s, f.clear, y0, y1);
        for (const Op& op : f.ops) Raster(s, *kernels_, op, RowsOf(op.area, y0, y1));
    });
    f.ops.clear();
    for (SampledGlyphs* kept : f.filling) kept->ready = true;
    f.filling.clear();
}

void SoftwareBackend::Present() {
    Finish();
    glyphs_.EndFrame();
    sampled_.EndFrame();
}

bool SoftwareBackend::ReadRgba(const PixelRect& area, uint8_t* out) {
    frame_->Touched();
    Finish();
    const PixelRect inside = Intersect(area, {0, 0, surface_->w, surface_->h});
    if (inside.w != area.w || inside.h != area.h) return false;
    for (int y = 0; y < area.h; ++y) {
        const Uint32* row = Row(surface_.get(), area.y + y) + area.x;
        for (int x = 0; x < area.w; ++x) {
            const Uint32 p = row[x];
            *out++ = static_cast<uint8_t>(p >> 16);
            *out++ = static_cast<uint8_t>(p >> 8);
            *out++ = static_cast<uint8_t>(p);
            *out++ = static_cast<uint8_t>(p >> 24);
        }
    }
    return true;
}

}  // namespace engine
