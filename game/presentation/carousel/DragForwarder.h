#pragma once
#include "engine/core/Component.h"
#include "engine/input/PointerHandlers.h"

namespace zorvic {

// Sits beside a scrollable part nested in an outer scroll view or carousel
// and hands it the drags that run mostly along the outer axis, so a card
// holding a vertical list can still be swiped sideways. While it forwards,
// the own part is switched off so it ignores the rest of the drag.
class DragForwarder : public engine::Component, public engine::IDragHandler {
public:
    // True: forward drags with |dx| > |dy|; false: |dx| < |dy|. Equal
    // magnitudes stay with the own part.
    bool scrollOtherHorizontally = false;
    bool scrollOther = false;

    void OnBeginDrag(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnEndDrag(const engine::PointerEvent& e) override;

    // Whether a drag from press to pointer runs along the forwarded axis.
    static bool Forwards(bool horizontally, const engine::PointerEvent& e);

protected:
    virtual bool HasOwnPart() const = 0;
    virtual void SetOwnPartEnabled(bool value) = 0;
    // The receiver of forwarded drags, or null.
    virtual engine::IDragHandler* Target() const = 0;

private:
    bool Ready() const { return HasOwnPart() && Target() && IsActiveAndEnabled(); }
};

}  // namespace zorvic
