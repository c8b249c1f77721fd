#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Anything drawn: a colour, and whether it catches the pointer.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
};

}  // namespace engine
