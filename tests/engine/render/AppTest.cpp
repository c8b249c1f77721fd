/*
 * Runs App's frame loop without a window and checks its callbacks, screenshots, quitting and safe
 * area, with CanvasScaler's arithmetic tested separately. A run goes through AppOptions, Init, a
 * Scene and then Run, which returns once maxFrames is reached or Shell::Quit has been called. The
 * quit request and Screen are global state, so the fixture resets them around its tests.
 */
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Shell.h"
#include "engine/platform/TempFolder.h"
#include "engine/render/App.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// Writes its callbacks into a list owned by the test. log has to be set before the first frame,
// because the callbacks write through it.
class Lifecycle : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void Start() override { log->push_back("start"); }
    void Update() override { log->push_back("update"); }
    void OnApplicationFocus(bool focus) override { log->push_back(focus ? "focus" : "blur"); }
};

// pixels is the input; scale, in pixels per canvas unit, and canvas are the expected results.
struct ScalerCase {
    Vec2 pixels;
    float scale;
    Vec2 canvas;
};

TEST(CanvasScaler, ExpandsToFillTheScreen) {
    // The scale is the smaller of width / 1080 and height / 1920, and the canvas is the pixel size
    // divided by it. For 1920x1080 these are 1.778 and 0.5625, so the canvas is 1920 / 0.5625 =
    // 3413.333 wide and 1080 / 0.5625 = 1920 high.
    const ScalerCase cases[] = {
        {{1080, 1920}, 1, {1080, 1920}},
        {{540, 960}, 0.5f, {1080, 1920}},
        {{1080, 2400}, 1, {1080, 2400}},      // a tall phone: taller canvas
        {{1920, 1080}, 0.5625f, {3413.333f, 1920}},  // landscape: wider canvas
    };
    for (const ScalerCase& c : cases) {
        const CanvasScaler s = CanvasScaler::ForPixels(c.pixels);
        EXPECT_FLOAT_EQ(s.scale, c.scale);
        EXPECT_NEAR(s.canvasSize.x, c.canvas.x, 0.01f);
        EXPECT_NEAR(s.canvasSize.y, c.canvas.y, 0.01f);
        // SDL's top-left pixel is the canvas's top-left corner, and the other way round.
        EXPECT_EQ(s.PixelToWorld({0, 0}), Vec2(0, s.canvasSize.y));
        // The far corner of the pixels is the right edge at height 0, since canvas y grows upward
        // while pixel rows grow downward.
        EXPECT_NEAR(s.PixelToWorld(c.pixels).x, s.canvasSize.x, 0.01f);
        EXPECT_NEAR(s.PixelToWorld(c.pixels).y, 0, 0.01f);
        // Screen coordinates stay in pixels and only turn y over: x remains 10 and row 0 becomes
        // the full height.
        EXPECT_EQ(s.PixelToScreen({10, 0}), Vec2(10, c.pixels.y));
    }
}

class HeadlessApp : public testing::Test {
protected:
    // A quit request left by an earlier test could end Run too soon.
    void SetUp() override { Shell::ClearQuit(); }
    void TearDown() override {
        Shell::ClearQuit();
        Screen::Set(1080, 1920, {0, 0, 1080, 1920});
    }
    platform_tests::TempFolder folder;
};

TEST_F(HeadlessApp, RunsFramesTakesScreenshotsAndSendsLaunchFocusOnce) {
    AppOptions options;
    options.headless = true;
    options.maxFrames = 4;
    options.screenshotDir = folder / "shots";
    // Frame 2 is asked for by number and frame 3 by the interval below. Frames 1 and 4 match
    // neither, which the file checks rely on.
    options.screenshotAt = {2};
    options.screenshotEvery = 3;
    App app;
    std::string error;
    ASSERT_TRUE(app.Init(options, &error)) << error;

    Scene scene;
    std::vector<std::string> log;
    scene.CreateObject("probe")->AddComponent<Lifecycle>()->log = &log;
    std::vector<uint64_t> frames;
    int inputs = 0;
    app.onInput = [&] { ++inputs; };
    // The callback runs once a frame with the counter already raised, so it sees 1 to 4 and not 0
    // to 3.
    app.Run(scene, [&] { frames.push_back(app.Frame()); });

    EXPECT_EQ(app.Frame(), 4u);
    EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 3, 4}));
    EXPECT_EQ(inputs, 4);
    ASSERT_GE(log.size(), 3u);
    // Start precedes the first Update, and the launch focus follows that Update. The count below
    // shows that later frames do not send it again.
    EXPECT_EQ((std::vector<std::string>(log.begin(), log.begin() + 3)),
              (std::vector<std::string>{"start", "update", "focus"}));
    EXPECT_EQ(std::count(log.begin(), log.end(), "focus"), 1);
    namespace fs = std::filesystem;
    EXPECT_FALSE(fs::exists(options.screenshotDir + "/frame_000001.png"));
    EXPECT_TRUE(fs::exists(options.screenshotDir + "/frame_000002.png"));
    EXPECT_TRUE(fs::exists(options.screenshotDir + "/frame_000003.png"));
    EXPECT_FALSE(fs::exists(options.screenshotDir + "/frame_000004.png"));
    EXPECT_EQ(scene.CanvasSize(), Vec2(1080, 1920));
}

TEST_F(HeadlessApp, QuitRequestEndsTheLoopAndTheLastFrameCanBeSaved) {
    AppOptions options;
    options.headless = true;
    App app;
    std::string error;
    ASSERT_TRUE(app.Init(options, &error)) << error;
    Scene scene;
    Image* background = scene.CreateObject("background")->AddComponent<Image>();
    // Fills the canvas, so the middle pixel read below is covered by the red image.
    background->transform().Stretch();
    background->color = {1, 0, 0, 1};
    app.Run(scene, [&] {
        if (app.Frame() == 3) Shell::Quit();
    });
    // The frame that asked to quit is still counted, and no fourth one begins.
    EXPECT_EQ(app.Frame(), 3u);
    const std::string path = folder / "last.png";
    ASSERT_TRUE(app.SavePng(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    // Row 960, column 540 is the middle of the 1080x1920 picture. pitch is the length of a row in
    // bytes, which may include padding, and a pixel takes four bytes.
    const auto* px = static_cast<const uint8_t*>(rgba->pixels) + rgba->pitch * 960 + 4 * 540;
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
}

TEST(WindowApp, WithoutADisplaySaysToRunHeadless) {
    // SDL takes its video driver from this variable, so an unknown name makes the start fail even
    // on a machine with a display.
    platform_tests::ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
    App app;
    std::string error;
    EXPECT_FALSE(app.Init(AppOptions{}, &error));
    EXPECT_NE(error.find("--headless"), std::string::npos) << error;
}

TEST_F(HeadlessApp, SafeAreaOverrideReachesTheGame) {
    AppOptions options;
    options.headless = true;
    options.maxFrames = 1;
    // Leaves 80 pixels free at both ends of the height: 80 + 1760 = 1840 of 1920.
    options.safeArea = Rect{0, 80, 1080, 1760};
    App app;
    std::string error;
    ASSERT_TRUE(app.Init(options, &error)) << error;
    Scene scene;
    app.Run(scene);
    // At 1080x1920 the scale is 1, so the area in world units has the same numbers as the one in
    // pixels.
    const Rect world = app.SafeArea();
    EXPECT_FLOAT_EQ(world.y, 80);
    EXPECT_FLOAT_EQ(world.height, 1760);
    EXPECT_FLOAT_EQ(Screen::SafeArea().y, 80);
    EXPECT_EQ(Screen::Height(), 1920);
}

}  // namespace
