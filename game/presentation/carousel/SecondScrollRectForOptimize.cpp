/*
 * Finds the scroll view beside it and hands over sideways drags when that view scrolls vertically.
 */
#include "game/presentation/carousel/SecondScrollRectForOptimize.h"

#include "engine/core/GameObject.h"

namespace zorvic {

void SecondScrollRectForOptimize::Awake() {
    if (!_myScrollRect) _myScrollRect = gameObject()->GetComponent<engine::ScrollRect>();
    if (_myScrollRect) scrollOtherHorizontally = _myScrollRect->vertical;
}

}  // namespace zorvic
