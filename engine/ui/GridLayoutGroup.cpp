/*
 * Measures a grid of equal cells and then places the children in it. CalculateLayoutInput turns
 * the child count and the constraint into cell counts and stores their span in the LayoutContext.
 * SetLayout sizes the children on the x pass and positions them on the y pass. A flexible grid
 * derives its rows from the group's current width, so the width must be settled before the height
 * is calculated.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutContext.h"

namespace engine {
namespace {

int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }

}  // namespace

int GridLayoutGroup::Count() const { return static_cast<int>(LayoutChildren().size()); }

int GridLayoutGroup::CellsThatFit(int axis) const {
    float step = AxisOf(cellSize, axis) + AxisOf(spacing, axis);
    if (step <= 0) return INT_MAX;
    // A line of cells has one gap fewer than cells, so one spacing is added before dividing: 320
    // inside the padding, with cells of 100 and spacing 10, gives 330 / 110 = 3. The 0.001 keeps
    // rounding error from losing a cell that fits exactly.
    float room = OwnSize(axis) - PaddingTotal(axis) + AxisOf(spacing, axis);
    return std::max(1, static_cast<int>(std::floor((room + 0.001f) / step)));
}

void GridLayoutGroup::CalculateLayoutInput(int axis, LayoutContext& ctx) {
    int n = Count();
    int k = std::max(constraintCount, 1);
    int minCells = 1;
    int preferredCells = 1;
    // A flexible grid can shrink to one column but prefers a near square: 10 children ask for 4
    // columns.
    if (axis == 0) {
        if (constraint == Constraint::FixedColumnCount)
            minCells = preferredCells = k;
        else if (constraint == Constraint::FixedRowCount)
            minCells = preferredCells = CeilDiv(n, k);
        else
            preferredCells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    } else {
        if (constraint == Constraint::FixedColumnCount)
            minCells = CeilDiv(n, k);
        else if (constraint == Constraint::FixedRowCount)
            minCells = k;
        else
            minCells = CeilDiv(n, CellsThatFit(0));
        preferredCells = minCells;
    }
    auto span = [&](int cells) {
        return PaddingTotal(axis) + (AxisOf(cellSize, axis) + AxisOf(spacing, axis)) * static_cast<float>(cells) -
               AxisOf(spacing, axis);
    };
    ctx.SetComputed(*gameObject(), axis, {span(minCells), span(preferredCells), 0});
}

void GridLayoutGroup::SetLayout(int axis, const LayoutContext& /*ctx*/) {
    auto children = LayoutChildren();
    // Sizes on the x pass; both positions once the width is known.
    if (axis == 0) {
        for (GameObject* child : children) {
            SetChildAlongAxis(*child, 0, 0, cellSize.x);
            SetChildAlongAxis(*child, 1, 0, cellSize.y);
        }
        return;
    }
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    int k = std::max(constraintCount, 1);
    int columns = 1, rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = k;
        rows = CeilDiv(n, k);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = k;
        columns = CeilDiv(n, k);
    } else {
        columns = CellsThatFit(0);
        rows = CellsThatFit(1);
    }
    bool rowFirst = startAxis == Axis::Horizontal;
    int perLine = std::max(1, rowFirst ? columns : rows);
    int lines = CeilDiv(n, perLine);
    // Counts are cut to the cells in use so that alignment works on the real block: 2 children in
    // a row with room for 5 use 2 columns.
    int usedColumns = rowFirst ? std::clamp(columns, 1, n) : std::clamp(columns, 1, lines);
    int usedRows = rowFirst ? std::clamp(rows, 1, lines) : std::clamp(rows, 1, n);

    float needX = static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x;
    float needY = static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y;
    Vec2 start(StartOffset(0, needX), StartOffset(1, needY));
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int x = rowFirst ? i % perLine : i / perLine;
        int y = rowFirst ? i / perLine : i % perLine;
        // Mirrors within the used columns: with 3 of them, column 0 becomes 2, and a part-filled
        // row leaves its gap on the left.
        if (fromRight) x = usedColumns - 1 - x;
        if (fromBottom) y = usedRows - 1 - y;
        SetChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        SetChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

}  // namespace engine
