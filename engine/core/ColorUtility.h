#pragma once
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

// HTML-style colour texts: '#' followed by 3, 4, 6 or 8 hexadecimal digits
// (RGB, RGBA, RRGGBB, RRGGBBAA; alpha is 1 when not given), or one of the
// common colour names (red, cyan, blue, darkblue, lightblue, purple, yellow,
// lime, fuchsia, white, silver, grey, gray, black, orange, brown, maroon,
// green, olive, navy, teal, aqua, magenta). Digits and names ignore letter case.
class ColorUtility {
public:
    // True when `text` is a colour. On failure `color` is set to (0, 0, 0, 0),
    // fully transparent black, so a bad theme colour shows nothing rather
    // than a wrong colour.
    static bool TryParseHtmlString(std::string_view text, Color& color);
};

}  // namespace engine
