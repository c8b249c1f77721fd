#pragma once
#include "game/presentation/carousel/CarouselOptimize.h"
#include "game/presentation/carousel/DragForwarder.h"

namespace zorvic {

// Hands the drags of a nested carousel that run along its enclosing
// carousel's axis to that carousel (a ranking column inside a card of a row).
class SecondCarouselOptimze : public DragForwarder {
public:
    CarouselOptimize* _myScrollRect = nullptr;  // found beside it when not authored
    CarouselOptimize* Carousel = nullptr;       // the nearest carousel above, when not authored

    void Awake() override;

protected:
    bool HasOwnPart() const override { return _myScrollRect != nullptr; }
    // Not SetEnabled: that would stop the carousel's routines and rerun its activation.
    void SetOwnPartEnabled(bool value) override { _myScrollRect->SetDragEnabled(value); }
    engine::IDragHandler* Target() const override { return Carousel; }
};

}  // namespace zorvic
