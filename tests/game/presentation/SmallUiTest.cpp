/*
 * Covers three small display helpers: the choice of text colour over a background, the sizing of
 * grid cells to their parent, and the version label. The grid tests change the layout's settings
 * between frames and read cellSize back, so they depend on the fitter working again on later
 * frames. The colour test needs no scene, and the version test runs no frame.
 */
#include <gtest/gtest.h>

#include <regex>

#include "PresentationScene.h"
#include "engine/core/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/presentation/ColorUtils.h"
#include "game/presentation/FitGridLayout.h"
#include "game/presentation/VersionText.h"

namespace zorvic {
namespace {

TEST(ColorUtilsTest, DarkTextOnlyOverBrightBackgrounds) {
    struct Case {
        const char* name;
        engine::Color color;
        bool dark;
    };
    // Green alone does not count as bright, but red and green together do. Alpha plays no part:
    // white at alpha 0 gives the same answer as opaque white.
    for (const Case c : {Case{"white", {1, 1, 1, 1}, true}, Case{"green", {0, 1, 0, 1}, false},
                         Case{"yellow", {1, 1, 0, 1}, true}, Case{"black", {0, 0, 0, 1}, false},
                         Case{"see-through white", {1, 1, 1, 0}, true}}) {
        EXPECT_EQ(ColorUtils::ShouldBeDark(c.color), c.dark) << c.name;
    }
}

class FitGridLayoutTest : public testing::PresentationScene {};

TEST_F(FitGridLayoutTest, CellsFillTheParentByTheIntegerDivisionRule) {
    engine::GameObject* area = scene.Canvas()->CreateChild("Area");
    area->Transform().SetSize(1000, 600);
    engine::GameObject* gridGo = area->CreateChild("Grid");
    auto* grid = gridGo->AddComponent<engine::GridLayoutGroup>();
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->spacing = {20, 40};
    grid->padding.left = grid->padding.right = 10;
    grid->padding.top = grid->padding.bottom = 0;
    // Seven is chosen because it does not divide evenly: 7 / 3 truncates to 2 rows, so the seventh
    // child does not count towards the height.
    for (int i = 0; i < 7; ++i) gridGo->CreateChild("Child");
    auto* fit = gridGo->AddComponent<FitGridLayout>();
    Frames(2);
    // 7 children in 3 columns: 2 rows. Width (1000 - 2*20 - 20) / 3, height (600 - 40) / 2.
    EXPECT_NEAR(grid->cellSize.x, 940.0f / 3, 1e-3);
    EXPECT_NEAR(grid->cellSize.y, 280.0f, 1e-3);

    // With fixed columns a square cell takes its side from the width, about 313.3, even though two
    // such rows exceed the 600 of the parent.
    fit->_isCarre = true;
    Frames(1);
    EXPECT_NEAR(grid->cellSize.x, 940.0f / 3, 1e-3);
    EXPECT_NEAR(grid->cellSize.y, 940.0f / 3, 1e-3);

    // Fixed rows: 2 rows, 7 / 2 = 3 columns; square cells follow the height.
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
    grid->constraintCount = 2;
    Frames(1);
    EXPECT_NEAR(grid->cellSize.y, 280.0f, 1e-3);
    EXPECT_NEAR(grid->cellSize.x, 280.0f, 1e-3);

    // A free layout keeps its authored cells; too few children for one row changes nothing.
    grid->cellSize = {11, 12};
    // 7 / 8 truncates to 0 columns, which must leave the cells at 11 by 12 and not be used as a
    // divisor.
    grid->constraintCount = 8;
    Frames(1);
    EXPECT_FLOAT_EQ(grid->cellSize.x, 11);
    grid->constraint = engine::GridLayoutGroup::Constraint::Flexible;
    Frames(1);
    EXPECT_FLOAT_EQ(grid->cellSize.y, 12);
}

TEST_F(FitGridLayoutTest, WaitsForItsAreaToHaveASize) {
    engine::GameObject* area = scene.Canvas()->CreateChild("Area");
    area->Transform().SetSize(0, 0);
    engine::GameObject* gridGo = area->CreateChild("Grid");
    auto* grid = gridGo->AddComponent<engine::GridLayoutGroup>();
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    // A known starting size, so that growth past 50 can only come from the fitter once the area
    // has a size.
    grid->cellSize = {50, 50};
    for (int i = 0; i < 4; ++i) gridGo->CreateChild("Child");
    gridGo->AddComponent<FitGridLayout>();
    // The fitter meets an area of zero size for three frames and must still react when the area is
    // resized later.
    Frames(3);
    area->Transform().SetSize(400, 400);
    Frames(2);
    EXPECT_GT(grid->cellSize.x, 50.0f);
}

TEST(VersionTextTest, ShowsTheBuildsVersion) {
    engine::Scene scene;
    engine::GameObject* go = scene.Canvas()->CreateChild("Version");
    // The Text is added first, and the label is read without running a frame, so VersionText must
    // write it as soon as it is added.
    auto* text = go->AddComponent<engine::Text>();
    go->AddComponent<VersionText>();
    // At least two number groups are required: 1.2 and 1.2.3 match, a bare 1 does not.
    EXPECT_TRUE(std::regex_match(text->text(), std::regex(R"(Version : \d+\.\d+(\.\d+)*)"))) << text->text();
    EXPECT_EQ(text->text(), "Version : " + VersionText::AppVersion());
}

}  // namespace
}  // namespace zorvic
