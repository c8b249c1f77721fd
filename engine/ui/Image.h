#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// A rectangle in a colour, optionally with a picture, rounded corners, an
// outline and a soft shadow. Fills its RectTransform.
class Image : public Graphic {
public:
    // Picture by name, from the texture cache (a PNG in assets/, or a picture
    // registered by code). Empty: a plain colour shape.
    std::string sprite;
    bool preserveAspect = false;
    float cornerRadius = 0;      // layout units
    float outlineWidth = 0;      // layout units, drawn inside the edge
    Color outlineColor = Color::Black();
    // Soft shadow under the shape (offset in layout units, y up; blur radius).
    bool shadow = false;
    Vec2 shadowOffset{0, -8};
    float shadowBlur = 12;
    Color shadowColor{0, 0, 0, 0.25f};
    // Filled share, for progress bars and radial timers (0..1, left to right).
    float fillAmount = 1.0f;
};

}  // namespace engine
