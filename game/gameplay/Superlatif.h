#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Text;
}

namespace zorvic {

// A praise word as the game draws it: big bold letters in a fill colour
// with a thick outline, tilted a little.
struct Superlatif {
    std::string word;
    engine::Color fill = engine::Color::White();
    engine::Color outline = engine::Color::Black();
    // Degrees, counter-clockwise.
    float angle = 0;

    // Dresses a label as this word, fully transparent so it can fade in.
    void ApplyTo(engine::Text& label) const;
};

}  // namespace zorvic
