#pragma once

namespace zorvic {

// Tuning of the tile grid; lengths in layout units, angles in degrees.
struct GridGameSetting {
    // Gaps tried first, and the smallest gaps before the scale shrinks.
    float MaxItemSpacing = 80;
    float MaxRowSpacing = 80;
    float MinItemSpacing = 40;
    float MinRowSpacing = 40;
    // Scale step of the shrink search.
    float Scaleminus = 0.0005f;
    // Largest tilt of a tile, either way.
    float AngleOffsetRandom = 10;
    // The jitter is at most the gap divided by this.
    float DivideNumberForRandomOffset = 3;
    // Growth and speed of a tile's pop.
    float ScaleOffsetValue = 0.1f;
    float Speed = 0.1f;
    // Seconds a tile takes to fly back to the grid; authored with the scene.
    float TimeComeBack = 0.3f;
};

}  // namespace zorvic
