/*
 * Keeps the ordered row of chosen tiles and animates it into place. The list alone decides order
 * and layout: adding a tile reparents it into the container, while removing or clearing touches
 * only the list. AddTuileRoutine needs Awake to have found the TuileManager, whose height goes
 * into the row's scale.
 */
#include "game/gameplay/AnswerArea.h"

#include <algorithm>

#include "game/gameplay/GridLayout.h"
#include "game/gameplay/Tuile.h"
#include "game/gameplay/TuileManager.h"

namespace zorvic {

void AnswerArea::Awake() { _tuileManager = gameObject()->GetComponent<TuileManager>(); }

void AnswerArea::AddTuile(Tuile* tuile) {
    tuile->gameObject()->SetParent(_Container);
    _choosenTuiles.push_back(tuile);
}

void AnswerArea::RemoveTuile(Tuile* tuile) { std::erase(_choosenTuiles, tuile); }

float AnswerArea::TotalWidth(float scale) const {
    float total = 0;
    for (const Tuile* tuile : _choosenTuiles) total += tuile->Width();
    // Tiles stand edge to edge, so scaling the sum is enough: widths 100 and 120 at 0.5 give 110.
    return total * scale;
}

engine::Routine AnswerArea::AddTuileRoutine(Tuile* tuile) {
    AddTuile(tuile);
    co_await engine::NextFrame{};
    std::vector<float> widths;
    for (const Tuile* t : _choosenTuiles) widths.push_back(t->Width());
    const AnswerRowLayout row = GridLayout::ComputeAnswerRow(_Container->Transform().Size().y,
                                                             _Setting.HeigthTakenByTuile,
                                                             _tuileManager->HeigthTotal(), widths);
    const engine::Vec3 scale{row.scale, row.scale, 1};
    // Widths were gathered in list order with no suspension since, so row.x[i] belongs to tile i.
    for (size_t i = 0; i < _choosenTuiles.size(); ++i) {
        Tuile* t = _choosenTuiles[i];
        t->StartRoutine(t->GoToDestinationInContainerWithScaleAndRotation(_Setting.TimeToCome, {row.x[i], 0, 0}, scale));
    }
    co_await engine::WaitWhile([this] {
        return std::any_of(_choosenTuiles.begin(), _choosenTuiles.end(), [](const Tuile* t) { return t->IsMoving(); });
    });
}

}  // namespace zorvic
