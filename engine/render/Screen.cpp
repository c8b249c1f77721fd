/*
 * Keeps one process-wide screen state that every getter reads; Set replaces size and safe area
 * together, storing them as given, without range checks.
 */
#include "engine/render/Screen.h"

namespace engine {
namespace {
struct ScreenState {
    int width = 1080;
    int height = 1920;
    Rect safeArea{0, 0, 1080, 1920};
};
ScreenState gScreen;
}  // namespace

int Screen::Width() { return gScreen.width; }
int Screen::Height() { return gScreen.height; }
Rect Screen::SafeArea() { return gScreen.safeArea; }

void Screen::Set(int width, int height, Rect safeArea) { gScreen = {width, height, safeArea}; }

}  // namespace engine
