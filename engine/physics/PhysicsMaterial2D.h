#pragma once

namespace engine {

// Surface of a collider. When two surfaces touch, their frictions combine
// as the geometric mean and the larger bounciness wins.
struct PhysicsMaterial2D {
    // Coulomb friction, usually in [0, 1].
    float friction = 0.4f;
    // Restitution: 0 stops dead on impact, 1 bounces back to the same height.
    float bounciness = 0.0f;
    constexpr bool operator==(const PhysicsMaterial2D&) const = default;
};

}  // namespace engine
