/*
 * Sizes a grid's cells so that its fixed number of columns or rows fills the measured rectangle.
 * Start launches a routine that finds the grid and the area, then waits for a real size before the
 * first sizing. UpdateSize returns early until both pointers are set, and leaves the arithmetic to
 * CellSize.
 */
#include "game/presentation/FitGridLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"

namespace zorvic {

void FitGridLayout::Start() { StartRoutine(WaitForArea()); }

engine::Routine FitGridLayout::WaitForArea() {
    _grid = gameObject()->GetComponent<engine::GridLayoutGroup>();
    engine::GameObject* measured = _isParent && gameObject()->Parent() ? gameObject()->Parent() : gameObject();
    _area = &measured->Transform();
    co_await engine::WaitUntil([this] { return _area->Size().x != 0 && _area->Size().y != 0; });
    UpdateSize();
}

engine::Vec2 FitGridLayout::CellSize(const engine::GridLayoutGroup& grid, int children, engine::Vec2 area,
                                     bool square) {
    using C = engine::GridLayoutGroup::Constraint;
    const int k = grid.constraintCount;
    if (grid.constraint == C::Flexible || k <= 0) return grid.cellSize;
    const bool fixedColumns = grid.constraint == C::FixedColumnCount;
    // With k = 3, 7 children give 7 / 3 = 2 rows; 2 children give 0, and the cell size then stays
    // as it was.
    const int columns = fixedColumns ? k : children / k;
    const int rows = fixedColumns ? children / k : k;
    if (columns <= 0 || rows <= 0) return grid.cellSize;
    // There is one gap fewer than columns: 3 columns in a width of 320 with spacing 10 and no
    // padding share 300, so 100 each.
    const float innerWidth = area.x - grid.spacing.x * (columns - 1) - grid.padding.left - grid.padding.right;
    const float innerHeight = area.y - grid.spacing.y * (rows - 1) - grid.padding.top - grid.padding.bottom;
    // The side comes from the fixed direction alone; the other direction is not checked against
    // the area.
    if (square) {
        const float side = fixedColumns ? innerWidth / columns : innerHeight / rows;
        return {side, side};
    }
    return {innerWidth / columns, innerHeight / rows};
}

void FitGridLayout::UpdateSize() {
    if (!_grid || !_area) return;
    _grid->cellSize = CellSize(*_grid, static_cast<int>(gameObject()->ChildCount()), _area->Size(), _isCarre);
}

}  // namespace zorvic
