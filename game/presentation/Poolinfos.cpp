/*
 * Fills the pool under Container, or leaves it untouched without one.
 */
#include "game/presentation/Poolinfos.h"

namespace zorvic {

void Poolinfos::Initialisation() {
    if (Container) _pool.Initialisation(Container);
}

}  // namespace zorvic
