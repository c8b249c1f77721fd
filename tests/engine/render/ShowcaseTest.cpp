/*
 * Renders a scene of Image and Text widgets to an offscreen 1080 by 1920 target and checks the
 * result by counting coloured pixels. SetUp prepares the renderer, canvas and background; the test
 * then adds widgets through Label and Tile or directly, draws once and reads the frame back.
 * Positions have y pointing up, while rows in the frame run from the top down. The pixel counts
 * are loose lower bounds, so they prove that the heart and title were drawn without fixing their
 * exact shapes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFitter.h"

using namespace engine;

namespace {

// The look of the widgets in one frame: tiles with shadows, a rotated
// tile, rich text with an icon, accents, a progress bar. Set
// ZORVIC_SHOWCASE_DIR to keep the picture (showcase.png) and look at it.
class Showcase : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so nothing is drawn without a
        // target.
        ASSERT_TRUE(renderer.CreateOffscreen(1080, 1920, &error)) << error;
        renderer.SyncCanvas(scene);
        Image* background = scene.Canvas()->CreateChild("background")->AddComponent<Image>();
        background->transform().Stretch();
        background->color = {0.16f, 0.42f, 0.93f, 1};
    }

    // The box is 1.6 times the font size high, so a 96 unit title gets 153.6. The returned
    // component lets the caller add settings, such as an outline, before the frame is drawn.
    Text* Label(GameObject* parent, const std::string& content, Vec2 position, float size, bool bold) {
        GameObject* go = scene.CreateObject("label", parent);
        go->Transform().SetPosition(Vec3(position));
        go->Transform().SetSize(1000, size * 1.6f);
        Text* t = go->AddComponent<Text>();
        t->SetText(content);
        t->fontSize = size;
        t->bold = bold;
        return t;
    }

    // A tile whose width follows its text.
    Image* Tile(const std::string& word, Vec2 position, Color color, float degrees = 0) {
        GameObject* go = scene.CreateObject("tile");
        go->Transform().SetPosition(Vec3(position));
        go->Transform().SetLocalEulerAngles({0, 0, degrees});
        Image* image = go->AddComponent<Image>();
        image->color = color;
        image->cornerRadius = 30;
        image->shadow = true;
        // A negative y offset puts the shadow below the tile.
        image->shadowOffset = {0, -12};
        image->shadowBlur = 26;
        image->shadowColor = {0, 0, 0.2f, 0.35f};
        Text* text = Label(go, word, position, 64, true);
        text->fitWidth = true;
        // The fitter has to run before the next line, which reads the text's width. Until then the
        // label still has the 1000 units that Label gave it.
        TextFitter::Apply(scene);
        // The extra 70 units leave 35 on either side of a centred word.
        go->Transform().SetSize(text->transform().Size().x + 70, 120);
        return image;
    }

    // Members are destroyed in reverse order, so the renderer goes before the scene it has drawn.
    Scene scene;
    Renderer renderer;
};

TEST_F(Showcase, TilesTextAndIcons) {
    Label(scene.Canvas(), "ÉTÉ À LA MER", {540, 1760}, 96, true);
    Tile("CHAT", {250, 1500}, {1, 0.55f, 0.1f, 1});
    Tile("SOLEIL", {560, 1500}, {0.2f, 0.78f, 0.45f, 1});
    Tile("MER", {870, 1500}, {0.95f, 0.3f, 0.55f, 1});
    Tile("PLAGE", {540, 1280}, {0.55f, 0.35f, 0.95f, 1}, -12);
    Label(scene.Canvas(), "Vies : <color=#ff4d6d><sprite=\"heart\" index=0></color> 3   <sprite=\"fa-star\"> 12", {540, 1060},
          72, true);
    Label(scene.Canvas(), "<b>Bravo</b> <size=70%>petit</size> <color=yellow>jaune</color> <uppercase>ça déçoit ?</uppercase>",
          {540, 940}, 60, false);
    Label(scene.Canvas(), "Œuvre naïve, façade — Noël à São Paulo, Ærø", {540, 840}, 36, false);
    Text* outlined = Label(scene.Canvas(), "CONTOUR", {540, 740}, 80, true);
    outlined->outlineWidth = 5;
    outlined->outlineColor = {0.1f, 0.1f, 0.3f, 1};

    GameObject* bar = scene.CreateObject("bar");
    bar->Transform().SetPosition({540, 600, 0});
    bar->Transform().SetSize(800, 60);
    Image* track = bar->AddComponent<Image>();
    track->color = {0.1f, 0.25f, 0.6f, 1};
    // Half the bar's height of 60, which makes the ends full half circles.
    track->cornerRadius = 30;
    track->outlineWidth = 4;
    track->outlineColor = {1, 1, 1, 1};
    GameObject* fill = scene.CreateObject("fill", bar);
    // Insets of 8 leave 784 by 44 inside the 800 by 60 track, so the fill's radius of 22 is again
    // half its height.
    fill->Transform().Stretch(8, 8, 8, 8);
    Image* progress = fill->AddComponent<Image>();
    progress->color = {1, 0.85f, 0.2f, 1};
    progress->cornerRadius = 22;
    progress->fillAmount = 0.6f;

    GameObject* avatar = scene.CreateObject("avatar");
    avatar->Transform().SetPosition({540, 380, 0});
    avatar->Transform().SetSize(200, 200);
    Image* circle = avatar->AddComponent<Image>();
    circle->color = {1, 0.95f, 0.85f, 1};
    // Half of the 200 unit side, which turns the square into a circle.
    circle->cornerRadius = 100;
    circle->outlineWidth = 10;
    circle->outlineColor = {1, 0.55f, 0.1f, 1};
    circle->shadow = true;

    renderer.Draw(scene);
    // With the variable unset, getenv returns null and no file is written.
    if (const char* dir = std::getenv("ZORVIC_SHOWCASE_DIR")) {
        EXPECT_TRUE(renderer.SavePng(std::string(dir) + "/showcase.png"));
    }
    // The icon in its tag's colour, and the accented title in white.
    const std::vector<uint8_t> frame = renderer.ReadFrame();
    ASSERT_FALSE(frame.empty());
    int heart = 0;
    int titleWhite = 0;
    // Four bytes make a pixel; the fourth, alpha, plays no part in the counts.
    for (size_t i = 0; i < frame.size(); i += 4) {
        const int r = frame[i], g = frame[i + 1], b = frame[i + 2];
        // The heart's tag colour #ff4d6d is 255, 77, 109. A margin of 7 per channel allows for
        // rounding, while most blended edge pixels fall outside it.
        if (std::abs(r - 255) < 8 && std::abs(g - 77) < 8 && std::abs(b - 109) < 8) ++heart;
        // i / 4 is the pixel's index, so this keeps to the top 260 rows. The title, centred at y
        // 1760, lies about 160 rows down, and white text further below isn't counted.
        if (i / 4 < 1080 * 260 && r > 240 && g > 240 && b > 240) ++titleWhite;
    }
    EXPECT_GT(heart, 1500);
    EXPECT_GT(titleWhite, 5000);
}

}  // namespace
