/*
 * Links a scroll view to a second one and hands over the axis the first does not scroll: a
 * vertical view passes on horizontal drags, any other passes on vertical ones. Awake and
 * UpdateSecondScroll both set that axis, then check the pair once a target is known.
 */
#include "game/presentation/carousel/SecondScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace zorvic {

void SecondScrollRect::Awake() {
    if (!_myScrollRect) _myScrollRect = gameObject()->GetComponent<engine::ScrollRect>();
    if (_myScrollRect) scrollOtherHorizontally = _myScrollRect->vertical;
    if (OtherScrollRect) CheckConfiguration();
}

void SecondScrollRect::UpdateSecondScroll(engine::ScrollRect* rect) {
    OtherScrollRect = rect;
    if (_myScrollRect) scrollOtherHorizontally = _myScrollRect->vertical;
    if (OtherScrollRect) CheckConfiguration();
}

void SecondScrollRect::CheckConfiguration() const {
    if (!_myScrollRect) return;
    // A view with both directions set counts as vertical here, as it does when the axis is chosen.
    if (_myScrollRect->vertical) {
        if (_myScrollRect->horizontal)
            engine::Log::Warning("You have added the SecondScrollRect to a scroll view that already has both directions selected");
        if (!OtherScrollRect->horizontal)
            engine::Log::Warning("The other scroll rect doesnt support scrolling horizontally");
    } else if (!OtherScrollRect->vertical) {
        engine::Log::Warning("The other scroll rect doesnt support scrolling vertically");
    }
}

}  // namespace zorvic
