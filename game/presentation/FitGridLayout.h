#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
}  // namespace engine

namespace zorvic {

// Sizes the cells of the grid on its object so they fill the measured area.
class FitGridLayout : public engine::Component {
public:
    bool _isCarre = false;
    bool _isParent = true;

    void Start() override;
    void Update() override { UpdateSize(); }
    void UpdateSize();

    // The cell size for n children, from the grid's fixed count k (columns
    // or rows = k, the other = n / k, integer division) and the area.
    static engine::Vec2 CellSize(const engine::GridLayoutGroup& grid, int children, engine::Vec2 area, bool square);

private:
    engine::Routine WaitForArea();
    engine::GridLayoutGroup* _grid = nullptr;
    engine::RectTransform* _area = nullptr;
};

}  // namespace zorvic
