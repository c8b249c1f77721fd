/*
 * Checks each stage that turns tile widths into positions: choosing scale and gaps, flowing tiles
 * into rows, spreading the rows over the area, then random offsets and tilts. Flow may lower the
 * scale it is handed, so the spreading stage has to be given the scale as Flow left it. Positions
 * are tile centres, with y at 0 for the first row and negative further down, until Compute makes
 * them relative to the area's centre. Tests with randomness set a seed first so that a failure can
 * be repeated.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/gameplay/GridLayout.h"

namespace zorvic {
namespace {

GridLayoutInput Area(float width, float height, std::vector<float> widths, float tileHeight = 100) {
    GridLayoutInput input;
    input.width = width;
    input.height = height;
    input.tileHeight = tileHeight;
    input.tileWidths = std::move(widths);
    float total = 0;
    for (float w : input.tileWidths) total += w;
    // An empty list gets an average of 0, which avoids dividing by zero.
    input.widthAverage = input.tileWidths.empty() ? 0 : total / static_cast<float>(input.tileWidths.size());
    return input;
}

// 1000 x 800, five tiles of height 100, average width 240.
GridLayoutInput WorkedExample() { return Area(1000, 800, {300, 200, 250, 300, 150}); }

void ExpectPositions(const std::vector<engine::Vec3>& actual, const std::vector<engine::Vec2>& expected) {
    // A size mismatch ends only this helper; the calling test carries on.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3) << "tile " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3) << "tile " << i;
    }
}

TEST(GridLayout, WorkedExampleFlowsAndSpreads) {
    const GridLayoutInput input = WorkedExample();
    GridSpacing spacing = GridLayout::ChooseSpacing(input);
    EXPECT_EQ(spacing.scale, 1);
    EXPECT_EQ(spacing.itemSpacing, 80);
    EXPECT_EQ(spacing.rowSpacing, 80);

    std::vector<engine::Vec3> positions = GridLayout::Flow(input, spacing);
    EXPECT_EQ(spacing.scale, 1);
    // Next to the 300 wide tile the second centre is 300 + 80 + 100 = 480, and the third tile ends
    // at 910. The fourth would end at 1290, past 1000, so it opens a row 100 + 80 = 180 lower.
    ExpectPositions(positions, {{150, 0}, {480, 0}, {785, 0}, {150, -180}, {455, -180}});

    GridLayout::SpreadRows(input, spacing.scale, positions);
    // The two rows take 280 of the 800, and the free 520 is split into three equal parts: above,
    // between and below. Across, the first row's spare 250 becomes two gaps of 125, while the last
    // row keeps its gap of 80 and is centred by moving (1000 - 530) / 2 = 235.
    const float row1 = -520.f / 3, row2 = -180 - 1040.f / 3;
    ExpectPositions(positions, {{150, row1}, {525, row1}, {875, row1}, {385, row2}, {690, row2}});
}

TEST(GridLayout, ComputeCentresPlacesAndBoundsJitterAndTilt) {
    engine::Random::SetSeed(11);
    const GridLayoutInput input = WorkedExample();
    const float row1 = -520.f / 3, row2 = -180 - 1040.f / 3;
    const std::vector<engine::Vec2> spread = {{150, row1}, {525, row1}, {875, row1}, {385, row2}, {690, row2}};
    // The random offset is at most a third of the gap in each direction.
    const float jitter = 80.f / 3;
    for (int run = 0; run < 100; ++run) {
        const GridLayoutResult result = GridLayout::Compute(input);
        ASSERT_EQ(result.positions.size(), 5u);
        for (size_t i = 0; i < spread.size(); ++i) {
            // Centre-relative: x - W/2, and y measured from a row top at the area's top.
            EXPECT_NEAR(result.positions[i].x, spread[i].x - 500, jitter + 1e-3);
            EXPECT_NEAR(result.positions[i].y, 400 - 50 + spread[i].y, jitter + 1e-3);
            EXPECT_LE(std::abs(result.angles[i]), 10.f);
        }
    }
    EXPECT_TRUE(GridLayout::Compute(Area(1000, 800, {})).positions.empty());
}

// Four rows of three give 12 places, and the count must stay below that: 11 tiles fit, 12 do not.
TEST(GridLayout, FitTestIsStrict) {
    // 4 rows of 180 and 3 columns of 320 at scale 1 with gaps of 80.
    const GridSpacing spacing{1, 80, 80};
    const GridLayoutInput input = WorkedExample();
    EXPECT_TRUE(GridLayout::Fits(input, 11, spacing));
    EXPECT_FALSE(GridLayout::Fits(input, 12, spacing));
}

TEST(GridLayout, GapsNarrowInTurnBeforeTheScaleShrinks) {
    // Tiles 100 x 100; 5 tiles. Column room: 536 holds 3 only once the
    // horizontal gap is 78; row room: 356 holds 2 only once the vertical gap is 78.
    struct Case {
        float width, height;
        size_t count;
        GridSpacing expected;
    };
    // Five tiles need 3 x 2 places. The gaps shrink by 2 in turn, horizontal first, and stop as
    // soon as the tiles fit. For 532 x 356, 78 across is still too wide (3 x 178 = 534), then 78
    // down makes two rows, then 76 across makes three columns (3 x 176 = 528).
    const Case cases[] = {
        {1000, 800, 5, {1, 80, 80}},
        {536, 360, 5, {1, 78, 80}},
        {536, 356, 5, {1, 78, 78}},
        {532, 356, 5, {1, 76, 78}},
        {530, 352, 5, {1, 76, 76}},
    };
    for (const Case& c : cases) {
        const GridLayoutInput input = Area(c.width, c.height, std::vector<float>(c.count, 100));
        const GridSpacing spacing = GridLayout::ChooseSpacing(input);
        EXPECT_FLOAT_EQ(spacing.scale, c.expected.scale) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(spacing.itemSpacing, c.expected.itemSpacing) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(spacing.rowSpacing, c.expected.rowSpacing) << c.width << "x" << c.height;
    }
}

TEST(GridLayout, CrowdedGridShrinksTheScaleWithProportionalGaps) {
    // Even with gaps of 40, full-size tiles give only 3 columns and 5 rows. More than 40 places
    // first appear at a scale of about 0.635, with 5 columns and 9 rows.
    const GridLayoutInput input = Area(1000, 800, std::vector<float>(40, 240));
    const GridSpacing spacing = GridLayout::ChooseSpacing(input);
    EXPECT_LT(spacing.scale, 1);
    EXPECT_FLOAT_EQ(spacing.itemSpacing, 40 * spacing.scale);
    EXPECT_FLOAT_EQ(spacing.rowSpacing, 40 * spacing.scale);
    EXPECT_TRUE(GridLayout::Fits(input, 40, spacing));
    // One step larger must fail, which shows that the search stopped at the first scale that fits.
    const float larger = spacing.scale + input.setting.Scaleminus;
    EXPECT_FALSE(GridLayout::Fits(input, 40, {larger, 40 * larger, 40 * larger}));
}

TEST(GridLayout, OverflowingFlowShrinksMoreEachPass) {
    // The estimate says 3 rows of 5 columns, but each 600-wide tile takes a
    // row of its own: passes shrink the scale by 1, 2, 3... steps until the
    // 4 rows fit, which needs s <= 0.8 (28 passes: 1 - 0.0005 x 406).
    GridLayoutInput input = Area(1000, 560, {600, 600, 600, 600});
    // Replaces the true average of 600 so that the estimate is far too hopeful and Flow has to
    // correct it.
    input.widthAverage = 100;
    GridSpacing spacing = GridLayout::ChooseSpacing(input);
    ASSERT_EQ(spacing.scale, 1);
    const std::vector<engine::Vec3> positions = GridLayout::Flow(input, spacing);
    // The gaps stay at 80 while the tiles shrink, so four rows need 400s + 240 <= 560. At 0.797
    // two tiles still need about 1036 across, so each keeps its own row.
    EXPECT_NEAR(spacing.scale, 0.797f, 1e-4);
    ASSERT_EQ(positions.size(), 4u);
    // The last row's lower edge must not fall below the area.
    EXPECT_GE(positions.back().y, 100 * spacing.scale - 560);
}

TEST(GridLayout, RowSpreadingEdgeCases) {
    // A lone tile in a justified row stays where the flow put it.
    {
        // No two of these tiles fit side by side. The first two rows have no gap to widen, and the
        // last row is centred instead, at 500.
        const GridLayoutInput input = Area(1000, 800, {900, 900, 100});
        GridSpacing spacing = GridLayout::ChooseSpacing(input);
        std::vector<engine::Vec3> positions = GridLayout::Flow(input, spacing);
        GridLayout::SpreadRows(input, spacing.scale, positions);
        EXPECT_FLOAT_EQ(positions[0].x, 450);
        EXPECT_FLOAT_EQ(positions[1].x, 450);
        EXPECT_FLOAT_EQ(positions[2].x, 500);
    }
    // A single row is centred both ways.
    {
        const GridLayoutInput input = Area(1000, 800, {100, 100});
        GridSpacing spacing = GridLayout::ChooseSpacing(input);
        std::vector<engine::Vec3> positions = GridLayout::Flow(input, spacing);
        GridLayout::SpreadRows(input, spacing.scale, positions);
        // The row is 280 wide and starts at 360. The free height of 700 is split into two halves
        // of 350.
        ExpectPositions(positions, {{410, -350}, {590, -350}});
    }
}

TEST(GridLayout, JitterNeverCrossesTheSideEdges) {
    engine::Random::SetSeed(5);
    const GridLayoutInput input = Area(1000, 800, {200, 600, 1200});
    const GridSpacing spacing{1, 80, 80};
    for (int run = 0; run < 200; ++run) {
        // Jitter changes the positions in place, so every run starts from fresh ones. The first
        // tile touches the left edge and the second the right edge, so each may only move inwards.
        std::vector<engine::Vec3> positions = {{100, 0, 0}, {700, -180, 0}, {500, -360, 0}};
        GridLayout::Jitter(input, spacing, positions);
        EXPECT_GE(positions[0].x, 100);
        EXPECT_LE(positions[1].x, 700);
        EXPECT_FLOAT_EQ(positions[2].x, 500);  // wider than the area: centred
        EXPECT_LE(std::abs(positions[1].y + 180), 80.f / 3 + 1e-3);
    }
}

TEST(GridLayout, RandomOrderIsAPermutation) {
    engine::Random::SetSeed(9);
    std::vector<size_t> order = GridLayout::RandomOrder(60);
    // Once sorted, each index must stand at its own place, so a repeated or skipped one shows up.
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i);
}

// The centres are measured from the middle of the row. Widths of 100, 200 and 50 span 350 and
// start at -175, which puts the centres at -125, 25 and 150; at a scale of 0.4 the same sum starts
// at -70.
TEST(GridLayout, AnswerRowIsCentredEdgeToEdgeAndNeverEnlarges) {
    struct Case {
        float rowHeight, tileHeight;
        float scale;
        std::vector<float> x;
    };
    const Case cases[] = {
        {200, 100, 1, {-125, 25, 150}},     // 60 % of 200 would enlarge: kept at 1
        {200, 300, 0.4f, {-50, 10, 60}},    // 120 / 300
        {200, 0, 1, {-125, 25, 150}},       // not measured yet
    };
    for (const Case& c : cases) {
        // The second argument is the share of the row height kept free, which leaves 0.6 x 200 =
        // 120 for the tile.
        const AnswerRowLayout row = GridLayout::ComputeAnswerRow(c.rowHeight, 0.4f, c.tileHeight, {100, 200, 50});
        EXPECT_FLOAT_EQ(row.scale, c.scale);
        ASSERT_EQ(row.x.size(), c.x.size());
        for (size_t i = 0; i < c.x.size(); ++i) EXPECT_NEAR(row.x[i], c.x[i], 1e-4) << i;
    }
    EXPECT_TRUE(GridLayout::ComputeAnswerRow(200, 0.4f, 100, {}).x.empty());
}

}  // namespace
}  // namespace zorvic
