#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/RasterKernels.h"

using namespace engine;

namespace {

// Rows of pixels of every kind: opaque, translucent, empty.
std::vector<uint32_t> RandomRow(std::mt19937& rng, int n) {
    std::vector<uint32_t> row(static_cast<size_t>(n));
    for (uint32_t& p : row) p = rng();
    return row;
}

RasterInk RandomInk(std::mt19937& rng) {
    std::uniform_int_distribution<int> byte(0, 255);
    const float alphas[] = {0.0f, 0.003f, 0.37f, 0.5f, 0.999f, 1.0f};
    return {byte(rng), byte(rng), byte(rng), alphas[rng() % 6]};
}

// Each vector set against the scalar one on the same random rows: runs of
// every length around the vector widths, starts that are not aligned, rows
// that reach past the run on either side or not at all (narrower than a
// vector too: what a set draws beyond the run must come back unchanged),
// and shapes and glyph positions that cross every edge; glyphs drawn again
// from the coverage their sampling kept come out as sampled.
TEST(RasterKernels, EverySetGivesTheScalarSetsPixels) {
    const std::vector<const RasterKernels*> sets = RasterKernels::Available();
    ASSERT_GE(sets.size(), 2u);
    const RasterKernels& scalar = *sets.front();
    ASSERT_STREQ(scalar.name, "scalar");
    std::mt19937 rng(11);
    // 23 x 9 texels inside an empty border, as the backend keeps glyph runs.
    constexpr int kW = 23, kH = 9, kStride = kW + 2;
    std::vector<uint8_t> texels(kStride * (kH + 2) + 4, 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            texels[(y + 1) * kStride + x + 1] = static_cast<uint8_t>(rng() % 3 == 0 ? 0 : rng());
    const RasterGlyphs glyphs{texels.data() + kStride + 1, kStride, kW, kH};
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int trial = 0; trial < 400; ++trial) {
        const int n = trial % 37;
        const int x0 = static_cast<int>(rng() % 5);
        const int x1 = std::max(x0, n - static_cast<int>(rng() % 3));
        // The row's pixels before its pixel 0 and past pixel n.
        const int before = trial % 3 == 0 ? 0 : static_cast<int>(rng() % 10);
        const int after = trial % 2 == 0 ? 0 : static_cast<int>(rng() % 10);
        const RasterInk ink = RandomInk(rng);
        RasterShape shape;
        shape.cx = 10 * unit(rng);
        shape.cy = 3 * unit(rng);
        shape.hx = 8 + 6 * unit(rng);
        shape.hy = 2 + unit(rng);
        shape.radius = std::max(0.0f, 2 + 2 * unit(rng));
        shape.ppu = 1.5f + unit(rng);
        shape.outline = trial % 4 == 1 ? 1.5f : 0;
        shape.soft = trial % 4 == 2 ? 3 + unit(rng) : 0;
        shape.invSoft = shape.soft > 0 ? 1 / shape.soft : 0;
        shape.clipped = trial % 5 == 3;
        shape.clipRight = 4 * unit(rng);
        if (trial % 3 == 0) {
            shape.wideX = shape.hx - 1;
            shape.wideY = shape.hy - shape.radius - 1;
            shape.tallX = shape.hx - shape.radius - 1;
            shape.tallY = shape.hy - 1;
        }
        const float p0x = -16 + unit(rng), p0y = 2 * unit(rng), vx = 0.9f + 0.3f * unit(rng), vy = 0.4f * unit(rng);
        std::vector<uint8_t> coverage(static_cast<size_t>(std::max(n, x1)));
        for (uint8_t& c : coverage) c = static_cast<uint8_t>(rng() % 4 == 0 ? 0 : rng());
        const int alpha = static_cast<int>(rng() % 260) - 2;
        const std::vector<uint32_t> start = RandomRow(rng, before + std::max(n, x1) + after);
        // Texel positions from before the run's left edge to past its right one.
        const float t0x = -3 + 2 * unit(rng), t0y = 4 + 6 * unit(rng);

        auto row = [&](std::vector<uint32_t>& pixels) {
            return RasterRow{pixels.data() + before, -before, static_cast<int>(pixels.size()) - before};
        };
        // The glyphs sampled once keeping their coverage, and drawn again from it on the first row.
        auto draw = [&](const RasterKernels& set, std::vector<uint32_t> (&rows)[5], std::vector<float>& kept) {
            set.blendRun(row(rows[0]), 0, n, ink, alpha);
            set.shadeShape(row(rows[1]), x0, x1, p0x, p0y, vx, vy, shape, ink);
            set.blendCoverage(row(rows[2]), x0, x1, coverage.data(), ink);
            kept.assign(coverage.size(), -1.0f);
            set.sampleGlyphs(row(rows[3]), x0, x1, t0x, t0y, vx, vy, glyphs, ink, kept.data());
            set.blendSampled(row(rows[4]), x0, x1, kept.data(), ink);
        };
        std::vector<uint32_t> want[5] = {start, start, start, start, start};
        std::vector<float> wantKept;
        draw(scalar, want, wantKept);
        EXPECT_EQ(want[4], want[3]) << "scalar blendSampled, trial " << trial;
        for (const RasterKernels* set : sets) {
            std::vector<uint32_t> got[5] = {start, start, start, start, start};
            std::vector<float> kept;
            draw(*set, got, kept);
            EXPECT_EQ(got[0], want[0]) << set->name << " blendRun, trial " << trial;
            EXPECT_EQ(got[1], want[1]) << set->name << " shadeShape, trial " << trial;
            EXPECT_EQ(got[2], want[2]) << set->name << " blendCoverage, trial " << trial;
            EXPECT_EQ(got[3], want[3]) << set->name << " sampleGlyphs, trial " << trial;
            EXPECT_EQ(kept, wantKept) << set->name << " sampleGlyphs' kept coverage, trial " << trial;
            EXPECT_EQ(got[4], want[3]) << set->name << " blendSampled, trial " << trial;
        }
    }
}

// Rows' ranges inside turned rounded rectangles: rows that miss, graze a
// corner or cross it, upright columns (v.x = 0), square corners.
TEST(RasterKernels, EverySetFindsTheScalarSetsRowSpans) {
    const std::vector<const RasterKernels*> sets = RasterKernels::Available();
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(-1, 1);
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 1 + trial % 11;
        std::vector<float> ox(n), oy(n);
        for (int i = 0; i < n; ++i) {
            ox[i] = 40 * unit(rng);
            oy[i] = 25 * unit(rng);
        }
        const float hx = 20 + 10 * unit(rng), hy = 8 + 4 * unit(rng);
        const float r = trial % 5 == 0 ? 0 : std::min(hx, hy) * (0.5f + 0.5f * unit(rng));
        const float vx = trial % 7 == 0 ? 0 : 0.9f + 0.2f * unit(rng);
        const float vy = 0.5f * unit(rng) + (vx == 0 ? 1 : 0);
        std::vector<float> wantLo(n), wantHi(n);
        sets.front()->roundedRectSpans(ox.data(), oy.data(), n, vx, vy, hx, hy, r, wantLo.data(), wantHi.data());
        for (const RasterKernels* set : sets) {
            std::vector<float> lo(n), hi(n);
            set->roundedRectSpans(ox.data(), oy.data(), n, vx, vy, hx, hy, r, lo.data(), hi.data());
            EXPECT_EQ(lo, wantLo) << set->name << ", trial " << trial;
            EXPECT_EQ(hi, wantHi) << set->name << ", trial " << trial;
        }
    }
}

TEST(RasterKernels, ChoosesARunnableSetAndFindsThemByName) {
    const RasterKernels& best = RasterKernels::Best();
    EXPECT_EQ(RasterKernels::Named(best.name), &best);
    EXPECT_NE(RasterKernels::Named("scalar"), nullptr);
    EXPECT_NE(RasterKernels::Named("vec128"), nullptr);
    EXPECT_EQ(RasterKernels::Named("no-such-set"), nullptr);
}

}  // namespace
