#pragma once
#include "engine/core/Math.h"

namespace zorvic {

// Tuning of the answer row under the grid.
struct AnswerAreaSetting {
    // Share of the row's height left free around the tiles.
    float HeigthTakenByTuile = 0.4f;
    // Seconds of the row's moves.
    float TimeToCome = 0.5f;
    // Authored with the scene: accepted tiles, completed answers and lit dots.
    engine::Color CorectAnswerColor{0.30f, 0.78f, 0.35f, 1.0f};
    // Authored with the scene: a rejected tile while it swings.
    engine::Color BadAnswerColor{0.93f, 0.27f, 0.27f, 1.0f};
};

}  // namespace zorvic
