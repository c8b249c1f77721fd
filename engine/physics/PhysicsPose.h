#pragma once
#include "engine/core/Math.h"

namespace engine {

// Where a body last agreed with its object's transform: world position in
// layout units and world rotation in degrees, as the transform reads them
// back, so float round trips never look like a move made by code.
struct PhysicsPose {
    Vec2 position{0, 0};
    float rotation = 0;
    bool operator==(const PhysicsPose&) const = default;
};

}  // namespace engine
