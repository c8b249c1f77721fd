#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/render/Fonts.h"
#include "engine/render/Pictures.h"
#include "engine/render/RasterKernels.h"
#include "engine/render/SoftwareBackend.h"

using namespace engine;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 480;

// Local units (y up) to output pixels (y down), as the renderer's matrices map.
Affine2D Place(Vec2 pixel, float degrees, float scale) { return Affine2D::TRS(pixel, degrees, {scale, -scale}); }

ShapeSpec Shape(Rect rect, float radius = 0, float outline = 0, float softness = 0) {
    ShapeSpec s;
    s.rect = rect;
    s.radius = radius;
    s.outline = outline;
    s.softness = softness;
    return s;
}

// A frame that meets every drawing path: big translucent circles reaching
// off the output, rotated rounded tiles with soft shadows under them,
// outlines, a part-filled bar, upright and turned text with its stroke,
// a turned picture and nested clips. `phase` moves things between frames.
void DrawBusyFrame(RenderBackend& out, float phase) {
    out.Begin({0.08f, 0.1f, 0.2f, 1});
    out.DrawShape(Shape({-150, -150, 300, 300}, 150), Place({40 + phase, 60}, 0, 1), {1, 1, 1, 0.07f});
    out.DrawShape(Shape({-200, -200, 400, 400}, 200), Place({300, 470 - phase}, 0, 1), {0.4f, 0.6f, 1, 0.3f});
    for (int i = 0; i < 12; ++i) {
        const Affine2D m = Place({40.0f + 50 * static_cast<float>(i % 6), 150.0f + 70 * static_cast<float>(i / 6)},
                                 static_cast<float>(i * 23) - 40 + phase, 0.8f + 0.05f * static_cast<float>(i));
        const Rect tile{-30, -20, 60, 40};
        ShapeSpec shadow = Shape({-30, -24, 60, 40}, 10, 0, 8);
        shadow.coveredBy = tile;
        shadow.coveredRadius = 10;
        out.DrawShape(shadow, m, {0, 0, 0, 0.45f});
        out.DrawShape(Shape(tile, 10), m, {1, 0.5f, 0.1f, 1});
        out.DrawShape(Shape(tile, 10, 2.5f), m, {0.4f, 0.2f, 0, 0.8f});
        out.DrawGlyphs({FontFace::Bold, 18, 2, "AB"}, {-16, 11}, m, {0.2f, 0.1f, 0, 0.6f});
        out.DrawGlyphs({FontFace::Bold, 18, 0, "AB"}, {-16, 11}, m, {1, 1, 1, 1});
    }
    // A bar filled to 60 %, and an outline so faint it changes no pixel.
    ShapeSpec bar = Shape({-120, -12, 240, 24}, 12);
    bar.clipRight = -120 + 240 * 0.6f;
    out.DrawShape(Shape({-120, -12, 240, 24}, 12), Place({160, 330}, 0, 1), {1, 1, 1, 0.15f});
    out.DrawShape(bar, Place({160, 330}, 0, 1), {0.3f, 0.9f, 0.4f, 1});
    out.DrawShape(Shape({-120, -12, 240, 24}, 12, 1), Place({160, 330}, 0, 1), {1, 1, 1, 0.001f});
    out.DrawGlyphs({FontFace::Regular, 24, 0, "Level 12 - Été"}, {-80, 14}, Place({160, 30}, 0, 1), {1, 1, 1, 1});
    out.DrawPicture(Shape({-40, -40, 80, 80}, 16), Place({250, 400}, 17 + phase, 1.1f), "test/bands-checker", {1, 0.9f, 0.8f, 0.9f});
    // Clips inside clips: the inner one reaches past the outer one.
    out.SetClip(PixelRect{20, 360, 200, 100});
    out.DrawShape(Shape({-100, -30, 200, 60}, 30, 0, 6), Place({110, 410}, 8, 1), {0.9f, 0.2f, 0.5f, 0.8f});
    out.SetClip(PixelRect{60, 380, 300, 40});
    out.DrawGlyphs({FontFace::Regular, 28, 0, "clipped"}, {-50, 16}, Place({120, 400}, -12, 1), {1, 1, 0, 1});
    out.SetClip(PixelRect{20, 360, 200, 100});
    // Off the bottom and the right of the output.
    out.DrawShape(Shape({-60, -60, 120, 120}, 20), Place({200, 470}, 30, 1), {0.1f, 0.9f, 0.9f, 0.7f});
    out.SetClip(std::nullopt);
    out.DrawShape(Shape({-60, -60, 120, 120}, 20), Place({310, 470}, -30, 1), {0.9f, 0.9f, 0.1f, 0.7f});
}

std::vector<uint8_t> Read(SoftwareBackend& backend) {
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    EXPECT_TRUE(backend.ReadRgba({0, 0, kWidth, kHeight}, rgba.data()));
    return rgba;
}

class SoftwareBackendBands : public testing::Test {
protected:
    static void SetUpTestSuite() {
        std::vector<uint8_t> checker(16 * 16 * 4);
        for (size_t i = 0; i < 16 * 16; ++i) {
            const bool dark = ((i % 16) / 4 + (i / 16) / 4) % 2 != 0;
            const uint8_t v = dark ? 40 : 230;
            checker[i * 4] = v;
            checker[i * 4 + 1] = static_cast<uint8_t>(255 - v);
            checker[i * 4 + 2] = 128;
            checker[i * 4 + 3] = (i % 16) < 2 ? 0 : 255;  // a transparent left edge
        }
        Pictures::Register("test/bands-checker", 16, 16, checker);
    }
};

TEST_F(SoftwareBackendBands, ThreadsAndBandsDrawTheSamePixelsAsOneThread) {
    SoftwareBackend one(kWidth, kHeight, 1);
    ASSERT_TRUE(one.Ok());
    ASSERT_EQ(one.Threads(), 1);
    std::vector<std::vector<uint8_t>> expected;
    for (float phase : {0.0f, 7.5f}) {
        DrawBusyFrame(one, phase);
        one.Finish();
        expected.push_back(Read(one));
        one.Present();
    }
    // The frame is busy: text drew, and many colours are on it.
    EXPECT_GT(one.RastersMade(), 3u);
    std::set<uint32_t> colours;
    for (size_t i = 0; i < expected[0].size(); i += 4)
        colours.insert(static_cast<uint32_t>(expected[0][i] << 16 | expected[0][i + 1] << 8 | expected[0][i + 2]));
    EXPECT_GT(colours.size(), 500u);
    EXPECT_NE(expected[0], expected[1]);

    struct Case {
        int threads;
        int bands;
    };
    // The machine's own choice, an odd band count, and bands one row high.
    for (const Case c : {Case{0, 0}, Case{3, 7}, Case{2, kHeight}}) {
        SoftwareBackend many(kWidth, kHeight, c.threads, c.bands);
        for (size_t frame = 0; frame < expected.size(); ++frame) {
            DrawBusyFrame(many, frame == 0 ? 0.0f : 7.5f);
            // Read back with no Finish first: the read draws the frame.
            EXPECT_TRUE(Read(many) == expected[frame]) << c.threads << " threads, " << c.bands << " bands, frame " << frame;
            many.Present();
        }
    }
}

TEST_F(SoftwareBackendBands, EveryKernelSetDrawsTheSamePixels) {
    std::vector<std::vector<uint8_t>> expected;
    for (const RasterKernels* set : RasterKernels::Available()) {
        SoftwareBackend backend(kWidth, kHeight, 1);
        backend.UseKernels(*set);
        for (size_t frame = 0; frame < 2; ++frame) {
            DrawBusyFrame(backend, frame == 0 ? 0.0f : 7.5f);
            const std::vector<uint8_t> got = Read(backend);
            if (expected.size() <= frame) expected.push_back(got);
            else EXPECT_TRUE(got == expected[frame]) << set->name << ", frame " << frame;
            backend.Present();
        }
    }
    EXPECT_EQ(expected.size(), 2u);
}

// Turned text drawn again through the same transform is blended from the
// coverage its last drawing kept: the pixels stay those of filtering it,
// after a frame that moved it too, and after a frame begun and never drawn.
TEST_F(SoftwareBackendBands, TextDrawnAgainFromItsKeptCoverageKeepsItsPixels) {
    auto once = [](float phase) {
        SoftwareBackend fresh(kWidth, kHeight, 1);
        DrawBusyFrame(fresh, phase);
        return Read(fresh);
    };
    const std::vector<uint8_t> still = once(0), moved = once(7.5f), shifted = once(3);
    for (int threads : {1, 3}) {
        SoftwareBackend backend(kWidth, kHeight, threads);
        int frame = 0;
        for (float phase : {0.0f, 0.0f, 0.0f, 7.5f, 0.0f}) {
            DrawBusyFrame(backend, phase);
            EXPECT_TRUE(Read(backend) == (phase == 0 ? still : moved)) << threads << " threads, frame " << frame;
            backend.Present();
            // Seen once, then kept: nothing is reused before the third drawing.
            if (++frame == 2) {
                EXPECT_EQ(backend.SampledRunsReused(), 0u) << threads;
            }
        }
        EXPECT_GT(backend.SampledRunsReused(), 0u) << threads;
        // Seen, then to be kept by a frame that is begun and never drawn.
        DrawBusyFrame(backend, 3);
        EXPECT_TRUE(Read(backend) == shifted) << threads;
        backend.Present();
        DrawBusyFrame(backend, 3);
        DrawBusyFrame(backend, 3);
        EXPECT_TRUE(Read(backend) == shifted) << threads << " threads, after a frame never drawn";
    }
}

// Upright text lands texel for pixel, every texel of the font's raster
// (the backend draws only the box its letters ink, which must hold them all).
TEST_F(SoftwareBackendBands, UprightTextIsTheFontsRasterTexelForPixel) {
    struct Case {
        FontFace face;
        int size;
        int outline;
        const char* text;
    };
    for (const Case c : {Case{FontFace::Regular, 24, 0, "Été gj|"}, Case{FontFace::Bold, 18, 2, "AB"},
                         Case{FontFace::Bold, 30, 0, " _ "}}) {
        SDL_Surface* white = Fonts::RenderWhite(c.face, c.size, c.outline, c.text);
        ASSERT_NE(white, nullptr) << c.text;
        ASSERT_EQ(white->format->BytesPerPixel, 4);
        SoftwareBackend backend(kWidth, kHeight, 1);
        backend.Begin({0, 0, 0, 1});
        backend.DrawGlyphs({c.face, c.size, c.outline, c.text}, {0, 0}, Place({20, 30}, 0, 1), {1, 1, 1, 1});
        const std::vector<uint8_t> got = Read(backend);
        int inked = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const int tx = x - 20, ty = y - 30;
                int want = 0;
                if (tx >= 0 && ty >= 0 && tx < white->w && ty < white->h) {
                    const Uint32 texel = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(white->pixels) +
                                                                          ty * white->pitch + tx * 4);
                    const int coverage = static_cast<int>((texel & white->format->Amask) >> white->format->Ashift);
                    // The blend of white at that coverage over black.
                    want = coverage ? (255 * static_cast<int>(static_cast<float>(coverage) / 255.0f * 256 + 0.5f)) >> 8 : 0;
                }
                inked += want > 0;
                ASSERT_EQ(got[(static_cast<size_t>(y) * kWidth + x) * 4], want) << c.text << " at " << x << "," << y;
            }
        }
        EXPECT_GT(inked, 20) << c.text;
        SDL_FreeSurface(white);
    }
}

TEST_F(SoftwareBackendBands, MissingPictureIsReportedAtOnceAndDrawsNothing) {
    for (int threads : {1, 3}) {
        SoftwareBackend backend(kWidth, kHeight, threads);
        backend.Begin({0, 0, 0, 1});
        EXPECT_FALSE(backend.DrawPicture(Shape({0, 0, 50, 50}), Place({100, 100}, 0, 1), "test/no-such-picture", {1, 1, 1, 1}));
        EXPECT_TRUE(backend.DrawPicture(Shape({0, 0, 50, 50}), Place({100, 100}, 0, 1), "test/bands-checker", {1, 1, 1, 1}));
        backend.Finish();
        uint8_t px[4];
        ASSERT_TRUE(backend.ReadRgba({10, 10, 1, 1}, px));
        EXPECT_EQ(px[0] + px[1] + px[2], 0) << threads;
        ASSERT_TRUE(backend.ReadRgba({120, 80, 1, 1}, px));
        EXPECT_GT(px[0] + px[1] + px[2], 0) << threads;
    }
}

}  // namespace
