/*
 * Fills both pools once the base class's creation hook has run.
 */
#include "game/presentation/PoolManager.h"

namespace zorvic {

void PoolManager::OnCreated() {
    Singleton::OnCreated();
    _tuiles.Initialisation();
    _sounds.Initialisation();
}

}  // namespace zorvic
