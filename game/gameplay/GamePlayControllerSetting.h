#pragma once
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace zorvic {

// Tuning of level play: swings, completion moves and the game-over fall.
struct GamePlayControllerSetting {
    // Swings of a tile (wrong tile, completed answer): count, seconds each, degrees.
    int NumberOfVibration = 3;
    float TimbeByVibration = 0.2f;
    float TargetAngle = 0.2f;
    // Seconds of the completion moves and fades.
    float TImeTravel = 0.1f;
    // Seconds of the praise word and title cross-fade.
    float TimeFade = 0.4f;
    // The fall of the tiles at a game over.
    engine::RigidbodyType2D BodyType = engine::RigidbodyType2D::Dynamic;
    engine::PhysicsMaterial2D PhysicsMaterial{};
    float Gravity = 100;
    float MultSizeCollBy = 1;
};

}  // namespace zorvic
