/*
 * Decides at the start of a drag whether the outer part gets it, and keeps that answer in
 * scrollOther until the drag ends, so a later change of direction doesn't switch receivers.
 */
#include "game/presentation/carousel/DragForwarder.h"

#include <cmath>

namespace zorvic {

bool DragForwarder::Forwards(bool horizontally, const engine::PointerEvent& e) {
    const engine::Vec2 d = e.position - e.pressPosition;
    const float dx = std::fabs(d.x);
    const float dy = std::fabs(d.y);
    // A drag of (30, -10) is forwarded when horizontally is true and kept otherwise.
    return horizontally ? dx > dy : dx < dy;
}

void DragForwarder::OnBeginDrag(const engine::PointerEvent& e) {
    if (!Ready() || !Forwards(scrollOtherHorizontally, e)) return;
    scrollOther = true;
    SetOwnPartEnabled(false);
    Target()->OnBeginDrag(e);
}

void DragForwarder::OnDrag(const engine::PointerEvent& e) {
    if (!Ready() || !scrollOther) return;
    Target()->OnDrag(e);
}

void DragForwarder::OnEndDrag(const engine::PointerEvent& e) {
    if (!Ready() || !scrollOther) return;
    scrollOther = false;
    SetOwnPartEnabled(true);
    Target()->OnEndDrag(e);
}

}  // namespace zorvic
