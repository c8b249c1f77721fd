/*
 * Writes the coin balance behind an icon tag, at the start, on each enable and whenever
 * StoreManager raises UpdatePieceAction.
 */
#include "game/store/PieceCounter.h"

#include "engine/ui/Text.h"
#include "game/store/StoreManager.h"

namespace zorvic {

void PieceCounter::Start() {
    if (StoreManager* store = StoreManager::Instance()) store->UpdatePieceAction += [this] { Refresh(); };
    Refresh();
}

void PieceCounter::Refresh() {
    StoreManager* store = StoreManager::Instance();
    if (!_Text || !store) return;
    _Text->SetText("<sprite=\"database\" index=0>  " + std::to_string(store->Pieces()));
}

}  // namespace zorvic
