#pragma once
#include "engine/core/GameObject.h"
#include "game/presentation/carousel/CarouselOptimize.h"
#include "game/scene/ViewFrame.h"

namespace zorvic {

// The frame the two card screens (solo home, tournament home) share: the
// coin counter in the title bar, a carousel of cards over the body, and a
// bar under it for Play.
struct CardScreen {
    engine::GameObject* coins = nullptr;  // where coin flights land
    CarouselOptimize* carousel = nullptr;  // no cards yet
    engine::GameObject* bottom = nullptr;

    // The carousel leaves `top` above it and `bottom` below it for the bar.
    static CardScreen Make(const ViewFrame& frame, float top, float bottom);
};

}  // namespace zorvic
