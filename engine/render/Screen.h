#pragma once
#include "engine/core/RectTransform.h"

namespace engine {

// The device screen as the game sees it: its size in pixels and the safe
// area (the part no notch or rounded corner covers), in pixels with the
// origin at the bottom-left. The app keeps it current; without an app it
// is a 1080 x 1920 screen that is safe everywhere.
class Screen {
public:
    static int Width();
    static int Height();
    static Rect SafeArea();
    static void Set(int width, int height, Rect safeArea);
};

}  // namespace engine
