/*
 * Turns a list of tiles into stored grid places: the container's size and the tile measures go
 * into one layout computation, and each tile gets back a position, a tilt and a scale. The awaiter
 * holds the build until the container has a size and the manager reports ready, since both feed
 * that computation. The scale and gaps found are kept for the getters.
 */
#include "game/gameplay/GridGame.h"

#include "game/gameplay/GridLayout.h"
#include "game/gameplay/Tuile.h"
#include "game/gameplay/TuileManager.h"

namespace zorvic {

void GridGame::Awake() { _tuileManager = gameObject()->GetComponent<TuileManager>(); }

engine::Routine GridGame::BuildGridAwaiter(float time, std::optional<std::vector<Tuile*>> tuiles) {
    co_await engine::WaitUntil([this] {
        const engine::Vec2 size = _Container ? _Container->Transform().Size() : engine::Vec2{};
        return size.x != 0 && size.y != 0;
    });
    if (_Debug) _tuileManager->SetTuile(TestingList, 0);
    co_await engine::WaitUntil([this] { return _tuileManager->IsReady(); });
    // A list passed in wins over the manager's own, which is read only after the wait.
    BuildGrid(tuiles ? *tuiles : _tuileManager->Tuiles(), time, false);
}

void GridGame::BuildGrid(const std::vector<Tuile*>& tuiles, float /*time*/, bool isActive) {
    // order[k] names the tile that takes layout slot k. Widths go in by this order, so results
    // must come out by it too: with {2, 0, 1}, slot 0 is measured from tuiles[2] and given to
    // tuiles[2].
    const std::vector<size_t> order = GridLayout::RandomOrder(tuiles.size());
    const engine::Vec2 area = _Container->Transform().Size();
    GridLayoutInput input;
    input.width = area.x;
    input.height = area.y;
    input.tileHeight = _tuileManager->HeigthTotal();
    input.widthAverage = _tuileManager->WidthAverage();
    input.setting = _Setting;
    for (size_t i : order) input.tileWidths.push_back(tuiles[i]->Width());

    const GridLayoutResult layout = GridLayout::Compute(input);
    _scale = layout.spacing.scale;
    _itemSpacing = layout.spacing.itemSpacing;
    _rowSpacing = layout.spacing.rowSpacing;
    const engine::Vec3 scale{_scale, _scale, 1};
    for (size_t k = 0; k < layout.positions.size(); ++k) {
        Tuile* tuile = tuiles[order[k]];
        tuile->gameObject()->SetActive(isActive);
        tuile->UpdateGridInfos(layout.positions[k], {0, 0, layout.angles[k]}, scale, _Container);
    }
}

engine::Routine GridGame::ReturnTuileRoutine(Tuile* tuile) {
    co_await tuile->GoToDestinationInContainerWithScaleAndRotation(_Setting.TimeComeBack, tuile->CoordonateGrid,
                                                                   tuile->ScaleGrid,
                                                                   engine::Handle<engine::GameObject>(_Container));
    // Parented only after the flight has been awaited.
    tuile->gameObject()->SetParent(_Container);
}

void GridGame::LaunchScaleAnimation(const std::vector<Tuile*>& tuiles) {
    _tuileManager->StartRoutine(
        _tuileManager->ActivateWithLatenessRoutine(_Setting.ScaleOffsetValue, _Setting.Speed, tuiles));
}

}  // namespace zorvic
