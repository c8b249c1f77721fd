/*
 * Computes tile places from plain numbers. Compute picks a spacing from an estimate, flows the
 * tiles into rows with their real widths, spreads the rows over the free space, then jitters and
 * tilts. The estimate uses an average width, so Flow may shrink the scale further and writes it
 * back into the spacing that later steps read. Rows are recognised by their equal y, so SpreadRows
 * has to run before Jitter gives the tiles separate offsets.
 */
#include "game/gameplay/GridLayout.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Random.h"

namespace zorvic {
namespace {

// A run of indices, valid for both the positions and the tile widths because the two lists share
// the layout order.
struct Row {
    size_t first = 0;
    size_t count = 0;
};

// Runs of consecutive positions on the same y.
std::vector<Row> RowsOf(const std::vector<engine::Vec3>& positions) {
    std::vector<Row> rows;
    for (size_t i = 0; i < positions.size(); ++i) {
        // Exact float comparison works here because Flow copies one y value to all the tiles of a
        // row.
        if (rows.empty() || positions[i].y != positions[rows.back().first].y)
            rows.push_back({i, 0});
        ++rows.back().count;
    }
    return rows;
}

// A tile wider than the area cannot keep both edges inside: centre it.
float ClampInside(float x, float halfWidth, float areaWidth) {
    // Without this case the clamp bounds would cross, which std::clamp does not allow: an area of
    // 100 and a half width of 60 give bounds 60 and 40, so 50 is returned.
    if (2 * halfWidth > areaWidth) return areaWidth / 2;
    return std::clamp(x, halfWidth, areaWidth - halfWidth);
}

}  // namespace

GridLayoutResult GridLayout::Compute(const GridLayoutInput& input) {
    GridLayoutResult result;
    result.spacing = ChooseSpacing(input);
    std::vector<engine::Vec3> positions = Flow(input, result.spacing);
    if (positions.empty()) return result;
    const float s = result.spacing.scale;
    SpreadRows(input, s, positions);
    Jitter(input, result.spacing, positions);
    const float angle = input.setting.AngleOffsetRandom;
    for (const engine::Vec3& p : positions) {
        // Moves the origin from the top left corner to the centre, and y from the tile's top to
        // its middle. With height 600, a scaled tile of 100 and a top at -50, y becomes 300 - 50 -
        // 50 = 200.
        result.positions.push_back({p.x - input.width / 2, input.height / 2 - input.tileHeight * s / 2 + p.y, p.z});
        result.angles.push_back(engine::Random::Range(-angle, angle));
    }
    return result;
}

bool GridLayout::Fits(const GridLayoutInput& input, size_t count, const GridSpacing& spacing) {
    // Counts whole cells, each a tile plus one gap. A height of 600 with tiles of 100 and gaps of
    // 80 gives 3 rows; a width of 1000 with an average of 170 gives 4 columns. Eleven tiles then
    // fit, twelve do not.
    const double rows = std::trunc(std::floor(input.height) / (input.tileHeight * spacing.scale + spacing.rowSpacing));
    const double columns =
        std::trunc(std::floor(input.width) / (input.widthAverage * spacing.scale + spacing.itemSpacing));
    return static_cast<double>(count) < rows * columns;
}

GridSpacing GridLayout::ChooseSpacing(const GridLayoutInput& input) {
    const GridGameSetting& setting = input.setting;
    GridSpacing spacing{1, setting.MaxItemSpacing, setting.MaxRowSpacing};
    // Alternates the two gaps: 80/80 becomes 78/80, then 78/78, then 76/78.
    bool rowTurn = false;
    while (!Fits(input, input.tileWidths.size(), spacing)) {
        if (!rowTurn && spacing.itemSpacing > setting.MinItemSpacing) {
            spacing.itemSpacing -= 2;
            rowTurn = true;
        } else if (spacing.rowSpacing > setting.MinRowSpacing) {
            spacing.rowSpacing -= 2;
            rowTurn = false;
        } else {
            // Stop before the scale reaches zero: an area with no room left
            // would otherwise never fit.
            if (spacing.scale - setting.Scaleminus <= 0) break;
            spacing.scale -= setting.Scaleminus;
            // Taken from the authored minimums and the total scale, so rounding does not pile up:
            // at 0.9995 a minimum of 40 gives 39.98. Being below the minimums, the gaps keep the
            // two branches above closed from here on.
            spacing.rowSpacing = setting.MinRowSpacing * spacing.scale;
            spacing.itemSpacing = setting.MinItemSpacing * spacing.scale;
        }
    }
    return spacing;
}

std::vector<engine::Vec3> GridLayout::Flow(const GridLayoutInput& input, GridSpacing& spacing) {
    const std::vector<float>& widths = input.tileWidths;
    const float h = input.tileHeight;
    std::vector<engine::Vec3> positions;
    for (int pass = 0;; ++pass) {
        // The cut grows with the pass number: pass 0 keeps the scale, then 1, 2 and 3 steps come
        // off, 0.003 in all after pass 3 with a step of 0.0005. The gaps stay as they were chosen.
        const float nextScale = spacing.scale - input.setting.Scaleminus * static_cast<float>(pass);
        if (nextScale <= 0) break;
        spacing.scale = nextScale;
        const float s = spacing.scale;
        positions.clear();
        float x = 0;
        float y = 0;
        for (size_t i = 0; i < widths.size(); ++i) {
            const float w = widths[i];
            // x is still the previous tile's centre, so the test below finds the right edge this
            // tile would have. Centre 300, half width 100, gap 40 and width 60 reach 500, which
            // wraps in an area of 500 because touching the edge counts as too wide.
            if (i == 0) {
                x = w * s / 2;
            } else if (x + widths[i - 1] * s / 2 + spacing.itemSpacing + w * s >= input.width) {
                x = w * s / 2;
                y -= h * s + spacing.rowSpacing;
            } else {
                x += spacing.itemSpacing + widths[i - 1] * s / 2 + w * s / 2;
            }
            positions.push_back({x, y, 0});
        }
        // The last row's top must leave room for its own height: in an area of 600 with scaled
        // tiles of 100 it may go down to -500.
        if (positions.empty() || positions.back().y >= h * s - input.height) break;
    }
    return positions;
}

void GridLayout::SpreadRows(const GridLayoutInput& input, float scale, std::vector<engine::Vec3>& positions) {
    const std::vector<Row> rows = RowsOf(positions);
    if (rows.empty()) return;
    const auto freeRight = [&](const Row& row) {
        const size_t last = row.first + row.count - 1;
        return input.width - (positions[last].x + input.tileWidths[last] * scale / 2);
    };
    for (size_t r = 0; r + 1 < rows.size(); ++r) {
        // A lone tile has nothing to justify against: it stays where it is.
        if (rows[r].count < 2) continue;
        // Read once before the loop, since moving the last tile would change it. A gap of 60 over
        // three tiles moves them by 0, 30 and 60, so the first keeps the left edge and the last
        // reaches the right one.
        const float gap = freeRight(rows[r]);
        for (size_t j = 0; j < rows[r].count; ++j)
            positions[rows[r].first + j].x += gap * static_cast<float>(j) / static_cast<float>(rows[r].count - 1);
    }
    const Row& lastRow = rows.back();
    const float shift = freeRight(lastRow) / 2;
    for (size_t j = 0; j < lastRow.count; ++j) positions[lastRow.first + j].x += shift;

    // The room left under the last row, whose y is negative. With height 600, tiles of 100 and two
    // rows at 0 and -200, 300 is free in 3 shares of 100: the rows move to -100 and -400, leaving
    // 100 below.
    const float freeHeight = input.height + positions.back().y - input.tileHeight * scale;
    const float shares = static_cast<float>(rows.size() + 1);
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t j = 0; j < rows[r].count; ++j)
            positions[rows[r].first + j].y -= freeHeight * static_cast<float>(r + 1) / shares;
}

void GridLayout::Jitter(const GridLayoutInput& input, const GridSpacing& spacing,
                        std::vector<engine::Vec3>& positions) {
    // A gap of 60 divided by 3 moves a tile by at most 20 either way, so two neighbours close the
    // gap by at most 40.
    const float d = input.setting.DivideNumberForRandomOffset;
    const float dxMax = spacing.itemSpacing / d;
    const float dyMax = spacing.rowSpacing / d;
    for (size_t i = 0; i < positions.size(); ++i) {
        const float dx = engine::Random::Range(-dxMax, dxMax);
        const float dy = engine::Random::Range(-dyMax, dyMax);
        positions[i].x = ClampInside(positions[i].x + dx, input.tileWidths[i] * spacing.scale / 2, input.width);
        positions[i].y += dy;
    }
}

std::vector<size_t> GridLayout::RandomOrder(size_t count) {
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    // Shuffles from the end. The integer range excludes its upper bound, so j runs from 0 to i - 1
    // and an element may stay in place, which an even shuffle needs.
    for (size_t i = count; i > 1; --i) {
        const auto j = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(i)));
        std::swap(order[i - 1], order[j]);
    }
    return order;
}

AnswerRowLayout GridLayout::ComputeAnswerRow(float rowHeight, float heigthTakenByTuile, float tileHeight,
                                             const std::vector<float>& tileWidths) {
    AnswerRowLayout layout;
    // Tiles not measured yet keep their size.
    if (tileHeight > 0) layout.scale = std::min((rowHeight - rowHeight * heigthTakenByTuile) / tileHeight, 1.0f);
    const float s = layout.scale;
    const float total = std::accumulate(tileWidths.begin(), tileWidths.end(), 0.0f) * s;
    // Starts at the row's left edge and steps from centre to centre by two half widths. Widths 100
    // and 60 at scale 1 start at -80 and give centres -30 and 50.
    float x = -total / 2;
    for (size_t i = 0; i < tileWidths.size(); ++i) {
        x += (i == 0 ? 0 : s * tileWidths[i - 1] / 2) + s * tileWidths[i] / 2;
        layout.x.push_back(x);
    }
    return layout;
}

}  // namespace zorvic
