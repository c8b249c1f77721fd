#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "game/gameplay/GridGameSetting.h"

namespace zorvic {

// What the grid is laid out in and with: tiles in layout order.
struct GridLayoutInput {
    // Size of the grid area (W, H).
    float width = 0;
    float height = 0;
    // Every tile has the same height; widths vary with their text.
    float tileHeight = 0;
    // Average width of all the game's tiles, used to estimate the columns.
    float widthAverage = 0;
    std::vector<float> tileWidths;
    GridGameSetting setting;
};

// Scale of the tiles and the gaps between them.
struct GridSpacing {
    float scale = 1;
    float itemSpacing = 0;
    float rowSpacing = 0;
};

struct GridLayoutResult {
    GridSpacing spacing;
    // One per tile, relative to the centre of the area.
    std::vector<engine::Vec3> positions;
    // Tilt around z, in degrees.
    std::vector<float> angles;
};

// The answer row: tiles centred and edge to edge.
struct AnswerRowLayout {
    float scale = 1;
    // Centre of each tile, relative to the row's centre.
    std::vector<float> x;
};

// Layout maths of the tile grid and the answer row. The steps are public so
// each can be checked alone; Compute runs them in order. Every random draw
// goes through the shared generator.
class GridLayout {
public:
    static GridLayoutResult Compute(const GridLayoutInput& input);

    // Strict: `count` tiles fit when fewer than rows x columns.
    static bool Fits(const GridLayoutInput& input, size_t count, const GridSpacing& spacing);
    // Narrows the gaps by 2, horizontal and vertical in turn, down to their
    // minimums, then shrinks the scale with gaps proportional to it.
    static GridSpacing ChooseSpacing(const GridLayoutInput& input);
    // Tile centres in x from the left edge and row tops in y (0 at the top,
    // negative below). Passes that overflow the height shrink the scale.
    static std::vector<engine::Vec3> Flow(const GridLayoutInput& input, GridSpacing& spacing);
    // Justifies every row but the last, centres the last, and shares the
    // free height equally above, between and below the rows.
    static void SpreadRows(const GridLayoutInput& input, float scale, std::vector<engine::Vec3>& positions);
    // Random offsets of up to a gap / DivideNumberForRandomOffset; no tile
    // crosses the left or right edge.
    static void Jitter(const GridLayoutInput& input, const GridSpacing& spacing, std::vector<engine::Vec3>& positions);

    // A fresh random order of `count` tiles.
    static std::vector<size_t> RandomOrder(size_t count);

    // Never enlarges a tile: scale = min(free height share / tile height, 1).
    static AnswerRowLayout ComputeAnswerRow(float rowHeight, float heigthTakenByTuile, float tileHeight,
                                            const std::vector<float>& tileWidths);
};

}  // namespace zorvic
