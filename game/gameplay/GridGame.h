#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/gameplay/GridGameSetting.h"

namespace zorvic {

class Tuile;
class TuileManager;

// Lays the tiles out in the grid area: a spacing and scale that fit, rows
// in random order spread over the area with a little jitter and tilt; and
// sends a tile back to its place when it leaves the answer row.
class GridGame : public engine::Component {
public:
    // Authored with the scene.
    GridGameSetting _Setting;
    engine::GameObject* _Container = nullptr;
    // Debug: lay out a fixed list instead of the game's tiles.
    bool _Debug = false;
    std::vector<std::string> TestingList;

    const GridGameSetting& Setting() const { return _Setting; }
    engine::GameObject* Container() const { return _Container; }
    float Scale() const { return _scale; }
    float ItemSpacing() const { return _itemSpacing; }
    float RowSpacing() const { return _rowSpacing; }

    // Waits for a sized grid area and measured tiles, then lays them out hidden.
    engine::Routine BuildGridAwaiter(float time, std::optional<std::vector<Tuile*>> tuiles);
    // Stores every tile's place in it and shows or hides it; nothing moves.
    void BuildGrid(const std::vector<Tuile*>& tuiles, float time, bool isActive);
    engine::Routine ReturnTuileRoutine(Tuile* tuile);
    void LaunchScaleAnimation(const std::vector<Tuile*>& tuiles);

    void Awake() override;

private:
    TuileManager* _tuileManager = nullptr;
    float _rowSpacing = 0;
    float _itemSpacing = 0;
    float _scale = 1;
};

}  // namespace zorvic
