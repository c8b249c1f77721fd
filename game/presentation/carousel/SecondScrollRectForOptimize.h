#pragma once
#include "engine/ui/ScrollRect.h"
#include "game/presentation/carousel/CarouselOptimize.h"
#include "game/presentation/carousel/DragForwarder.h"

namespace zorvic {

// Hands the sideways drags of its scroll view to a carousel (a card's row
// list to the carousel of cards).
class SecondScrollRectForOptimize : public DragForwarder {
public:
    engine::ScrollRect* _myScrollRect = nullptr;  // found beside it when not authored
    CarouselOptimize* Carousel = nullptr;

    void Awake() override;

protected:
    bool HasOwnPart() const override { return _myScrollRect != nullptr; }
    void SetOwnPartEnabled(bool value) override { _myScrollRect->SetEnabled(value); }
    engine::IDragHandler* Target() const override { return Carousel; }
};

}  // namespace zorvic
