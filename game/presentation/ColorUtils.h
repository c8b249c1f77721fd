#pragma once
#include "engine/core/Math.h"

namespace zorvic {

class ColorUtils {
public:
    // True when text over this background reads better black than white:
    // its perceived brightness (ITU-R BT.601 luma, 0 to 255) is above 180.
    // Alpha is ignored.
    static bool ShouldBeDark(engine::Color color) {
        return 76.245f * color.r + 149.685f * color.g + 29.07f * color.b > 180.0f;
    }
};

}  // namespace zorvic
