/*
 * Hides the overlay's counters, skipping those that are not set.
 */
#include "game/presentation/PopupUtils.h"

namespace zorvic {

void PopupUtils::Reset() {
    for (engine::GameObject* counter : {_boutique, _life, _thrash, _indices})
        if (counter) counter->SetActive(false);
}

}  // namespace zorvic
