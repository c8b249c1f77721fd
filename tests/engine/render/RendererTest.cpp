/*
 * Draws small scenes through Renderer and judges them by the pixels read back. RendererTest cases
 * run once per Target: SetUp creates the renderer and syncs the scene's canvas to it, the case
 * adds objects, Draw renders them, and At or AtLocal turns a layout point into a pixel to compare.
 * Positions are in layout units with y pointing up, on a canvas of 1080 x 1920 shown at half
 * scale. Reading has to come before Present. A separate test at the end covers how the drawing
 * method for a window is chosen.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/TempFolder.h"
#include "engine/render/Pictures.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareBackend.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Half the layout size: every layout unit is half a pixel.
constexpr int kWidth = 540;
constexpr int kHeight = 960;

// A window draws with our rasteriser into its surface (where the only
// OpenGL would be a software one), or through SDL's renderer when forced to.
enum class Target { Offscreen, Window, WindowRenderer };
// The result also becomes the suffix of the test names, so the names must stay distinct and free
// of spaces or punctuation.
const char* NameOf(Target t) {
    return t == Target::Window ? "Window" : t == Target::WindowRenderer ? "WindowRenderer" : "Offscreen";
}
// GoogleTest finds this by argument-dependent lookup and prints the name in messages in place of
// the enum's raw value.
void PrintTo(Target t, std::ostream* os) { *os << NameOf(t); }

// A hidden window, closed after the renderer drawing into it.
struct TestWindow {
    SDL_Window* window = nullptr;
    // On false the video subsystem may still be running, when it was the window that failed; the
    // destructor handles both states.
    bool Open() {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
        window = SDL_CreateWindow("test", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        return window != nullptr;
    }
    // Offscreen cases don't call Open, so the window can be null here. The window goes first,
    // since it needs the subsystem.
    ~TestWindow() {
        if (window) SDL_DestroyWindow(window);
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// Every case runs on both targets: the CPU-drawn surface and a window's
// SDL renderer (SDL's software one under the dummy video driver).
class RendererTest : public testing::TestWithParam<Target> {
protected:
    // Missing video skips the case, while a renderer that can't be created fails it. Both leave
    // SetUp early, and GoogleTest then doesn't run the test body, so no case draws with a
    // half-made renderer.
    void SetUp() override {
        std::string error;
        if (GetParam() != Target::Offscreen) {
            if (!window.Open()) GTEST_SKIP() << "no video: " << SDL_GetError();
            const auto draw = GetParam() == Target::Window ? Renderer::WindowDraw::Cpu : Renderer::WindowDraw::Gpu;
            ASSERT_TRUE(renderer.CreateForWindow(window.window, &error, draw)) << error;
        } else {
            ASSERT_TRUE(renderer.CreateOffscreen(kWidth, kHeight, &error)) << error;
        }
        renderer.SyncCanvas(scene);
    }

    // The position is in world units even under a parent, because the object is attached before
    // SetPosition runs; the angle is local. So a child given {700, 960} lands there wherever its
    // parent stands.
    Image* AddImage(GameObject* parent, Vec2 position, Vec2 size, Color color, float degrees = 0) {
        GameObject* go = scene.CreateObject("image", parent);
        go->Transform().SetSize(size);
        go->Transform().SetPosition(Vec3(position));
        go->Transform().SetLocalEulerAngles({0, 0, degrees});
        Image* image = go->AddComponent<Image>();
        image->color = color;
        return image;
    }

    // The drawn colour at a world point.
    Color At(Vec2 world) {
        // The casts drop the fraction to pick one pixel. The centre (540, 960) becomes pixel (270,
        // 480): both axes are halved and y is counted from the top.
        const Vec2 p = renderer.WorldToScreen(world);
        return renderer.ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // The point is relative to the component and turns with it, so checks on a rotated image can
    // use unrotated coordinates.
    Color AtLocal(const Component* c, Vec2 local) { return At(c->transform().WorldMatrix().Apply(local)); }

    // Read back before presenting: a window's frame is undefined after it.
    void Draw() { renderer.Draw(scene); }

    // Members are destroyed in reverse order: the renderer goes first, then the window it draws
    // into, then the scene. Keep the renderer declared after the window.
    Scene scene;
    TestWindow window;
    Renderer renderer;
    const Vec2 centre{540, 960};
};

// The tolerance of 0.02 is about 5 steps of 255, enough for rounding and blending differences
// between targets. Alpha is not compared.
void ExpectColor(Color actual, Color expected, const char* where) {
    EXPECT_NEAR(actual.r, expected.r, 0.02f) << where;
    EXPECT_NEAR(actual.g, expected.g, 0.02f) << where;
    EXPECT_NEAR(actual.b, expected.b, 0.02f) << where;
}

TEST_P(RendererTest, CanvasFollowsTheOutput) {
    EXPECT_EQ(scene.CanvasSize(), Vec2(1080, 1920));
    EXPECT_EQ(renderer.Scaler().scale, 0.5f);
    // The world's origin is the bottom left corner, while screen y runs down, so it maps to the
    // row just past the last one.
    EXPECT_EQ(renderer.WorldToScreen({0, 0}), Vec2(0, kHeight));
}

// A resized window's surface is a new one: the frame moves onto it, and
// nothing is drawn into the pixels SDL freed.
TEST_P(RendererTest, ResizedWindowIsDrawnAtItsNewSize) {
    if (GetParam() == Target::Offscreen) GTEST_SKIP() << "a window's case";
    AddImage(scene.Canvas(), centre, {400, 200}, {1, 0, 0, 1});
    // Grows to 1080 x 1920, shrinks to 270 x 480, then returns to the first size. The aspect ratio
    // stays the same, so the layout centre remains the middle of the window.
    for (const Vec2 size : {Vec2(kWidth * 2, kHeight * 2), Vec2(kWidth / 2, kHeight / 2), Vec2(kWidth, kHeight)}) {
        SDL_SetWindowSize(window.window, static_cast<int>(size.x), static_cast<int>(size.y));
        // The new size has to be synced before drawing, as the checks below compare the frame with
        // it.
        renderer.SyncCanvas(scene);
        Draw();
        EXPECT_EQ(renderer.PixelSize(), size);
        EXPECT_EQ(renderer.ReadFrame().size(), static_cast<size_t>(size.x * size.y * 4));
        ExpectColor(At(centre), {1, 0, 0, 1}, "centre");
        renderer.Present();
    }
}

TEST_P(RendererTest, RotatedRoundedRectangleCoversItsShapeOnly) {
    Image* image = AddImage(scene.Canvas(), centre, {400, 200}, {1, 0, 0, 1}, 30);
    image->cornerRadius = 60;
    Draw();
    const Color red{1, 0, 0, 1};
    const Color black{0, 0, 0, 1};
    ExpectColor(AtLocal(image, {0, 0}), red, "centre");
    ExpectColor(AtLocal(image, {180, 0}), red, "along the rotated long side");
    ExpectColor(AtLocal(image, {0, 90}), red, "near the top edge");
    // This point is inside the 400 x 200 box but outside the corner's arc: the arc's centre is
    // (140, 40), and the offset (54, 54) is about 76 long against a radius of 60.
    ExpectColor(AtLocal(image, {194, 94}), black, "the rounded corner");
    ExpectColor(AtLocal(image, {0, 130}), black, "above the shape");
    // Turned back by 30 degrees this is about (120, -173) in the image's own axes, well below its
    // half height of 100.
    ExpectColor(At(centre + Vec2(190, -90)), black, "where the unrotated shape would reach");
}

TEST_P(RendererTest, CanvasGroupAlphaMultipliesDownTheTree) {
    GameObject* group = scene.CreateObject("group");
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* half = AddImage(group, {300, 960}, {200, 200}, {1, 1, 1, 1});
    // A child of the first image in the tree, but placed beside it, so the two don't blend into
    // each other's samples.
    Image* quarter = AddImage(half->gameObject(), {700, 960}, {200, 200}, {1, 1, 1, 1});
    // A group also applies to the image on its own object: 0.5 from the outer group times 0.5 here
    // gives 0.25, seen as dark grey on black.
    quarter->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* own = AddImage(quarter->gameObject(), {540, 400}, {200, 200}, {1, 1, 1, 1});
    auto* ignoring = own->gameObject()->AddComponent<CanvasGroup>();
    // Without this the image would inherit 0.25; its own group's alpha is left at its default, and
    // full white is expected.
    ignoring->ignoreParentGroups = true;
    Draw();
    ExpectColor(AtLocal(half, {0, 0}), {0.5f, 0.5f, 0.5f}, "one group");
    ExpectColor(AtLocal(quarter, {0, 0}), {0.25f, 0.25f, 0.25f}, "two groups");
    ExpectColor(AtLocal(own, {0, 0}), {1, 1, 1}, "group ignoring its parents");
}

TEST_P(RendererTest, RotatedChildOfRotatedParentLandsWhereItsWorldMatrixSays) {
    GameObject* parent = scene.CreateObject("parent");
    parent->Transform().SetPosition(Vec3(centre));
    parent->Transform().SetLocalEulerAngles({0, 0, 90});
    Image* child = AddImage(parent, {0, 0}, {80, 80}, {0, 1, 0, 1});
    // Replaces the world position given to AddImage. Turned by the parent's 90 degrees, the local
    // offset (300, 0) points straight up in the world.
    child->transform().SetLocalPosition({300, 0, 0});
    child->transform().SetLocalEulerAngles({0, 0, 45});
    Draw();
    const Color green{0, 1, 0, 1};
    const Color black{0, 0, 0, 1};
    ExpectColor(At(centre + Vec2(0, 300)), green, "parent's rotation applied to the offset");
    ExpectColor(At(centre + Vec2(300, 0)), black, "offset without the parent's rotation");
    ExpectColor(AtLocal(child, {30, 30}), green, "inside the child's own corner");
    // A diamond: the square's corner direction reaches further than its side.
    ExpectColor(At(centre + Vec2(0, 300 + 54)), green, "diamond tip above");
    // The child is turned by 90 + 45 degrees in total, so its sides face the diagonals at a
    // distance of 40. This point is about 54 away on a diagonal and falls outside, while the tip
    // above reaches 40 * sqrt(2), about 56.6.
    ExpectColor(At(centre + Vec2(38, 300 + 38)), black, "between the tips");
}

TEST_P(RendererTest, DrawOrderInactiveObjectsAndMasks) {
    AddImage(scene.Canvas(), centre, {300, 300}, {1, 0, 0, 1});
    AddImage(scene.Canvas(), centre, {100, 100}, {0, 0, 1, 1});
    // Last in order and on the same centre, so it would cover the blue square if inactive objects
    // were drawn.
    Image* hidden = AddImage(scene.Canvas(), centre, {50, 50}, {0, 1, 0, 1});
    hidden->gameObject()->SetActive(false);
    GameObject* viewport = scene.CreateObject("viewport");
    viewport->Transform().SetSize(200, 200);
    viewport->Transform().SetPosition({540, 300, 0});
    viewport->AddComponent<RectMask2D>();
    // The child spans x 240 to 840 and the mask 440 to 640. The samples at 630 and 690 are both on
    // the child, so the mask alone makes the second one black.
    AddImage(viewport, {540, 300}, {600, 100}, {1, 1, 0, 1});
    Draw();
    ExpectColor(At(centre), {0, 0, 1}, "the later sibling on top, inactive skipped");
    ExpectColor(At(centre + Vec2(100, 0)), {1, 0, 0}, "the earlier sibling around it");
    ExpectColor(At({540 + 90, 300}), {1, 1, 0}, "inside the mask");
    ExpectColor(At({540 + 150, 300}), {0, 0, 0}, "clipped by the mask");
}

TEST_P(RendererTest, ShadowFadesSmoothly) {
    // The black image hides the white shadow beneath it up to 200 from the centre, so the samples
    // begin just past that edge.
    Image* image = AddImage(scene.Canvas(), centre, {400, 400}, {0, 0, 0, 1});
    image->shadow = true;
    image->shadowOffset = {0, 0};
    image->shadowBlur = 80;
    image->shadowColor = {1, 1, 1, 1};
    Draw();
    // Half strength at the edge, then a steady fall through many levels.
    EXPECT_NEAR(At(centre + Vec2(203, 0)).r, 0.5f, 0.1f);
    float previous = 1;
    int levels = 0;
    // Steps of 2 layout units are one pixel each, 21 samples in all.
    for (float x = 204; x <= 244; x += 2) {
        const float v = At(centre + Vec2(x, 0)).r;
        EXPECT_LE(v, previous + 0.01f) << x;
        // The limit is a little under one step of 255 (about 0.0039), so a drop of a single colour
        // level counts. A hard edge or a few coarse bands would give too few levels.
        if (previous - v > 0.003f) ++levels;
        previous = v;
    }
    EXPECT_GE(levels, 12);
    // Here previous holds the last sample, at 244, where the shadow must have almost vanished.
    EXPECT_LT(previous, 0.02f);
}

TEST_P(RendererTest, TextDrawsInItsBoxAndIsRasterisedOnce) {
    GameObject* go = scene.CreateObject("label");
    go->Transform().SetSize(800, 200);
    go->Transform().SetPosition(Vec3(centre));
    Text* text = go->AddComponent<Text>();
    text->SetText("HELLO");
    text->fontSize = 100;
    Draw();
    // Lit pixels: inside the preferred size around the centre, and plenty of them.
    const std::vector<uint8_t> frame = renderer.ReadFrame();
    ASSERT_EQ(frame.size(), static_cast<size_t>(kWidth * kHeight * 4));
    const Vec2 preferred = text->PreferredSize();
    int lit = 0;
    float minX = 1e9f, maxX = -1e9f;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Tests the red byte of the pixel; the text is light on black, so faint edge pixels
            // under half strength are left out.
            if (frame[(y * kWidth + x) * 4] < 128) continue;
            ++lit;
            const Vec2 world = renderer.ScreenToWorld({static_cast<float>(x), static_cast<float>(y)});
            // The slack of 4 layout units is 2 pixels.
            EXPECT_LT(std::fabs(world.y - centre.y), preferred.y / 2 + 4);
            minX = std::min(minX, world.x);
            maxX = std::max(maxX, world.x);
        }
    }
    EXPECT_GT(lit, 200);
    // The middle of the lit columns may be off by 8 layout units, or 4 pixels, since letters don't
    // fill their advance widths evenly.
    EXPECT_NEAR((minX + maxX) / 2, centre.x, 8);
    EXPECT_NEAR(maxX - minX, preferred.x, preferred.x * 0.1f);

    // Counted after the first draw, so the text's own texture is included and the recoloured draw
    // must add none.
    const uint64_t created = renderer.TexturesCreated();
    renderer.Present();
    text->color = {1, 0, 0, 0.5f};
    Draw();
    EXPECT_EQ(renderer.TexturesCreated(), created) << "a colour change must not rasterise again";
}

// At half size the glyphs come out a little wider than the layout measured
// them; the space before a colour change must still show.
TEST_P(RendererTest, SpaceBeforeAColourChangeSurvivesSmallScreens) {
    GameObject* go = scene.CreateObject("label");
    go->Transform().SetSize(900, 60);
    go->Transform().SetPosition(Vec3(centre));
    Text* text = go->AddComponent<Text>();
    text->richText = true;
    text->bold = true;
    text->fontSize = 41;
    text->SetText("Gagne des pièces dans les <color=#0000ff>tournois</color> !");
    Draw();
    const std::vector<uint8_t> frame = renderer.ReadFrame();
    const auto pixel = [&](int x, int y) { return &frame[(y * kWidth + x) * 4]; };
    int firstBlue = kWidth;
    // Blue letters are told from white ones by their low red value; the leftmost such column is
    // where the coloured word begins.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (pixel(x, y)[2] > 100 && pixel(x, y)[0] < 60) firstBlue = std::min(firstBlue, x);
    int lastWhite = -1;
    // Searching left of the blue word keeps the white " !" after it out of the result.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < firstBlue; ++x)
            if (pixel(x, y)[0] > 100 && pixel(x, y)[1] > 100 && pixel(x, y)[2] > 100) lastWhite = std::max(lastWhite, x);
    // If no blue was drawn, firstBlue is still kWidth and the gap below would mean nothing.
    ASSERT_LT(firstBlue, kWidth);
    // A space of a 20-pixel bold face is about 5 pixels wide.
    EXPECT_GE(firstBlue - lastWhite, 4) << "last white column " << lastWhite << ", first blue " << firstBlue;
}

TEST_P(RendererTest, FillAmountCutsTheFillAndOutlinesLineTheEdge) {
    Image* bar = AddImage(scene.Canvas(), {540, 1400}, {800, 100}, {1, 1, 0, 1});
    bar->cornerRadius = 50;
    bar->fillAmount = 0.25f;
    Image* framed = AddImage(scene.Canvas(), {540, 600}, {400, 400}, {0, 0, 1, 1}, 20);
    framed->cornerRadius = 40;
    framed->outlineWidth = 30;
    framed->outlineColor = {1, 1, 1, 1};
    Draw();
    ExpectColor(AtLocal(bar, {-250, 0}), {1, 1, 0}, "inside the filled quarter");
    // The bar spans -400 to 400 and fills from the left, so a quarter ends at -200: -250 is filled
    // and -100 is not.
    ExpectColor(AtLocal(bar, {-100, 0}), {0, 0, 0}, "past the filled quarter");
    ExpectColor(AtLocal(framed, {0, 0}), {0, 0, 1}, "fill inside the outline");
    // The outline lies inside the edge: with a half width of 200 and a width of 30 it covers 170
    // to 200. So 185 is white and 160 still shows the fill.
    ExpectColor(AtLocal(framed, {185, 0}), {1, 1, 1}, "the outline along the edge");
    ExpectColor(AtLocal(framed, {160, 0}), {0, 0, 1}, "inside the outline's width");
}

TEST_P(RendererTest, PicturesStretchKeepTheirAspectAndRefreshWhenReplaced) {
    // Left half red, right half blue, twice as wide as high.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) rgba.insert(rgba.end(), {uint8_t(x < 2 ? 255 : 0), 0, uint8_t(x < 2 ? 0 : 255), 255});
    Pictures::Register("test/flag", 4, 2, rgba);
    Image* stretched = AddImage(scene.Canvas(), {540, 1400}, {400, 400}, {1, 1, 1, 1});
    stretched->sprite = "test/flag";
    Image* fitted = AddImage(scene.Canvas(), {540, 600}, {400, 400}, {1, 1, 1, 1});
    fitted->sprite = "test/flag";
    // The 4 x 2 picture becomes 400 x 200 in the square box, which leaves the box empty beyond 100
    // above and below the centre.
    fitted->preserveAspect = true;
    Draw();
    ExpectColor(AtLocal(stretched, {-150, 150}), {1, 0, 0}, "left half");
    ExpectColor(AtLocal(stretched, {150, -150}), {0, 0, 1}, "right half");
    ExpectColor(AtLocal(fitted, {-150, 0}), {1, 0, 0}, "fitted, left");
    ExpectColor(AtLocal(fitted, {0, 150}), {0, 0, 0}, "above the fitted picture");

    renderer.Present();
    // Reuses the name with another size and colour. The images still hold just the name, so the
    // next draw must not show pixels kept from the earlier picture.
    Pictures::Register("test/flag", 1, 1, {0, 255, 0, 255});
    Draw();
    ExpectColor(AtLocal(stretched, {-150, 150}), {0, 1, 0}, "the replaced picture");
}

TEST_P(RendererTest, ScreenshotIsAReadablePng) {
    AddImage(scene.Canvas(), centre, {1080, 1920}, {0, 0.5f, 1, 1});
    Draw();
    platform_tests::TempFolder folder;
    const std::string path = folder / "shot.png";
    ASSERT_TRUE(renderer.SavePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, kWidth);
    EXPECT_EQ(loaded->h, kHeight);
    // The layout IMG_Load returns depends on the file, so the pixels are converted to a known byte
    // order before they are indexed.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Rows are stepped by pitch, in bytes, because a surface's rows may be padded beyond 4 *
    // width.
    const auto* px = static_cast<const uint8_t*>(rgba->pixels) + rgba->pitch * (kHeight / 2) + 4 * (kWidth / 2);
    EXPECT_EQ(px[0], 0);
    // 0.5 * 255 is 127.5, so either neighbouring value is a fair rounding.
    EXPECT_NEAR(px[1], 128, 1);
    EXPECT_EQ(px[2], 255);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
}

// An unchanged frame is left as it is on the target, on both targets; any
// change, or a target that lost its pixels, draws it again.
TEST_P(RendererTest, UnchangedFrameIsNotDrawnAgain) {
    Image* image = AddImage(scene.Canvas(), centre, {300, 300}, {1, 0, 0, 1});
    GameObject* label = scene.CreateObject("label");
    label->Transform().SetSize({600, 120});
    label->Transform().SetPosition({540, 300, 0});
    label->AddComponent<Text>()->SetText("ZORVIC");
    // Draws and presents one frame and returns whether drawing was skipped. The pixel is checked
    // in both cases, so a skipped frame must still hold the current picture.
    auto frame = [&] {
        renderer.Draw(scene);
        const bool skipped = renderer.LastFrameSkipped();
        ExpectColor(AtLocal(image, {0, 0}), image->color, "the frame reads back either way");
        renderer.Present();
        return skipped;
    };
    EXPECT_FALSE(frame());
    EXPECT_TRUE(frame());
    EXPECT_TRUE(frame());
    image->color = {0, 0, 1, 1};
    EXPECT_FALSE(frame());
    EXPECT_TRUE(frame());
    // The new text has the same length and differs in one letter, so comparing sizes would not be
    // enough to notice it.
    label->GetComponent<Text>()->SetText("ZORVIK");
    EXPECT_FALSE(frame());
    // Half a degree moves the corners by less than one pixel, yet it counts as a change.
    image->transform().SetLocalEulerAngles({0, 0, 0.5f});
    EXPECT_FALSE(frame());
    // The scene is unchanged here, so this call alone causes the redraw; the frame after it is
    // skipped again.
    renderer.Invalidate();
    EXPECT_FALSE(frame());
    EXPECT_TRUE(frame());
}

TEST(RendererWindowDraw, NamesAndTheEnvironmentChooseHowAWindowIsDrawn) {
    EXPECT_EQ(Renderer::ParseWindowDraw("auto"), Renderer::WindowDraw::Auto);
    EXPECT_EQ(Renderer::ParseWindowDraw("cpu"), Renderer::WindowDraw::Cpu);
    EXPECT_EQ(Renderer::ParseWindowDraw("gpu"), Renderer::WindowDraw::Gpu);
    // Names are matched by exact case, and an unknown or empty one gives no value instead of
    // falling back to Auto.
    EXPECT_EQ(Renderer::ParseWindowDraw("GPU"), std::nullopt);
    EXPECT_EQ(Renderer::ParseWindowDraw(""), std::nullopt);

    TestWindow window;
    if (!window.Open()) GTEST_SKIP() << "no video: " << SDL_GetError();
    // Our rasteriser draws on the offscreen frame's threads; SDL's renderer on one.
    const int rasterThreads = SoftwareBackend(8, 8).Threads();
    // One combination of environment value and requested method, with the thread count that
    // reveals which way of drawing was chosen.
    struct Case {
        const char* env;
        Renderer::WindowDraw draw;
        int threads;
    };
    // The environment decides when the caller asks for Auto. An explicit choice wins over it:
    // "gpu" with Cpu still gives the rasteriser's threads, and "bogus" with Gpu still gives 1.
    for (const Case c : {Case{"cpu", Renderer::WindowDraw::Auto, rasterThreads}, Case{"gpu", Renderer::WindowDraw::Auto, 1},
                         Case{"gpu", Renderer::WindowDraw::Cpu, rasterThreads}, Case{"bogus", Renderer::WindowDraw::Gpu, 1}}) {
        setenv("ZORVIC_WINDOW_DRAW", c.env, 1);
        // Local to the loop, so the renderer is gone before the next one is created for the same
        // window.
        Renderer renderer;
        std::string error;
        ASSERT_TRUE(renderer.CreateForWindow(window.window, &error, c.draw)) << error;
        EXPECT_EQ(renderer.DrawThreads(), c.threads) << c.env;
    }
    // The variable belongs to the whole process and would otherwise reach tests that run later.
    unsetenv("ZORVIC_WINDOW_DRAW");
}

INSTANTIATE_TEST_SUITE_P(Targets, RendererTest, testing::Values(Target::Offscreen, Target::Window, Target::WindowRenderer),
                         [](const testing::TestParamInfo<Target>& info) {
                             return NameOf(info.param);
                         });

}  // namespace
