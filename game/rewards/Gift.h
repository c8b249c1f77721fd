#pragma once
#include "engine/core/Math.h"

namespace zorvic {

// One look of a gift box: the colours its body and its lid are drawn in.
struct Gift {
    engine::Color _Body = engine::Color::White();
    engine::Color _Hat = engine::Color::White();

    engine::Color Body() const { return _Body; }
    engine::Color Lid() const { return _Hat; }
};

}  // namespace zorvic
