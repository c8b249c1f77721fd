#pragma once
#include "engine/core/Math.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in cells of one size, filled row by row (or column by column)
// from a start corner. The column or row count is fixed, or as many
// columns as fit the width (flexible). Children take the cell size.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    // Horizontal: fill a row before starting the next.
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInput(int axis, LayoutContext& ctx) override;
    void SetLayout(int axis, const LayoutContext& ctx) override;

private:
    // Cells that fit along the axis of the group's current size.
    int CellsThatFit(int axis) const;
    int Count() const;
};

}  // namespace engine
