#pragma once
#include <cstdint>
#include <memory>

#include "engine/render/LruCache.h"
#include "engine/render/RenderBackend.h"

struct SDL_Surface;

namespace engine {
struct RasterKernels;
}

namespace engine {

// A text's coverage, one byte per texel, inside a border of empty texels
// one wide (and a few spare bytes after it), so a bilinear sample anywhere
// it can reach reads memory without a bounds test.
struct GlyphRaster {
    int w = 0;
    int h = 0;
    // The texels that hold any coverage (a line's raster is mostly empty
    // above and below its letters): nothing outside it needs drawing.
    int inkX = 0, inkY = 0, inkW = 0, inkH = 0;
    std::unique_ptr<uint8_t[]> alpha;
    int Stride() const { return w + 2; }
    static size_t Bytes(int w, int h) { return static_cast<size_t>(w + 2) * static_cast<size_t>(h + 2) + 4; }
    uint8_t* Row(int y) { return alpha.get() + static_cast<size_t>(y + 1) * static_cast<size_t>(Stride()) + 1; }
    const uint8_t* Row(int y) const {
        return alpha.get() + static_cast<size_t>(y + 1) * static_cast<size_t>(Stride()) + 1;
    }
};

// A turned run's coverage per output pixel of its area, as its last drawing
// filtered it: drawn again through the same transform (a board's labels keep
// their tilt for a whole level), it is blended from here, not filtered again.
struct SampledGlyphs {
    int w = 0;
    int h = 0;
    // Filled by a whole drawing: until then the run is filtered (and kept).
    bool ready = false;
    // Per row: the first pixel and the end of what the drawing touched.
    std::unique_ptr<int[]> spans;
    std::unique_ptr<float[]> coverage;
};

// Draws on the CPU into an RGBA surface: no display, no GPU. Every pixel
// is shaded from the shape's distance field in the object's own space, so
// edges are anti-aliased exactly at any rotation or scale, shadows fall off
// smoothly, and turned glyphs and pictures are filtered (bilinear).
//
// With more than one thread the calls of a frame are only noted (their
// rasters and pictures looked up at once); Finish, or anything that reads
// the pixels, draws the frame in bands of rows shared by a few threads.
// A pixel's value depends only on the calls and their order, so the picture
// is the same whatever the thread or band count.
class SoftwareBackend : public RenderBackend {
public:
    // threads: 0 = one per core (a few at most), 1 = every call drawn at
    // once on the calling thread. bands: rows are cut into this many
    // (0 = a few per thread).
    SoftwareBackend(int width, int height, int threads = 0, int bands = 0);
    // Draws into the caller's pixels (a window's surface: 32 bits, blue in
    // the low byte, red in the third), which must outlive the backend.
    SoftwareBackend(SDL_Surface* target, int threads = 0, int bands = 0);
    ~SoftwareBackend() override;
    bool Ok() const { return surface_ != nullptr; }
    int Threads() const;
    // The inner loops' instruction set (RasterKernels::Best unless set; tests
    // draw through each to compare them).
    void UseKernels(const RasterKernels& kernels) { kernels_ = &kernels; }
    const RasterKernels& Kernels() const { return *kernels_; }
    // The frame's pixels, ARGB8888, drawn.
    const SDL_Surface* Surface();

    Vec2 OutputSize() const override;
    void Begin(Color clear) override;
    void SetClip(const std::optional<PixelRect>& clip) override;
    void DrawShape(const ShapeSpec& shape, const Affine2D& m, Color color) override;
    bool DrawPicture(const ShapeSpec& shape, const Affine2D& m, const std::string& picture, Color color) override;
    void DrawGlyphs(const GlyphRunKey& run, Vec2 topLeft, const Affine2D& m, Color color) override;
    void Finish() override;
    void Present() override;
    bool ReadRgba(const PixelRect& area, uint8_t* out) override;
    size_t CachedRasters() const override { return glyphs_.Count(); }
    // Turned runs drawn from their kept coverage since the start.
    uint64_t SampledRunsReused() const { return sampledReused_; }
    uint64_t RastersMade() const override { return glyphs_.Inserted(); }

    struct Op;

private:
    struct Free {
        void operator()(SDL_Surface* s) const;
    };
    using SurfacePtr = std::unique_ptr<SDL_Surface, Free>;
    struct Frame;
    struct FreePixels {
        void operator()(void* p) const;
    };

    const GlyphRaster* Glyphs(const GlyphRunKey& run);
    // The kept coverage for a turned run's op, or where to keep it (its
    // second drawing through one transform: a moving run is never kept).
    SampledGlyphs* Sampled(const GlyphRunKey& run, const Op& op);
    // Output pixels a local rectangle (grown by `margin` pixels) may touch, within the clip.
    PixelRect Reach(const Rect& local, float margin, const Affine2D& m) const;
    // Draws now (one thread) or notes the call for Finish.
    void Add(const Op& op);
    void StartThreads(int threads, int bands);

    // Before the surface, which only points into them.
    std::unique_ptr<void, FreePixels> pixels_;
    SurfacePtr surface_;
    PixelRect clip_;
    LruCache<GlyphRaster> glyphs_;
    LruCache<SampledGlyphs> sampled_;
    uint64_t sampledReused_ = 0;
    std::unique_ptr<Frame> frame_;
    const RasterKernels* kernels_;
};

}  // namespace engine
