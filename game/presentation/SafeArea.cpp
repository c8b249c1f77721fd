/*
 * Turns the screen's safe area into anchors, and does so again only when the area or the screen
 * size has changed.
 */
#include "game/presentation/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"

namespace zorvic {

void SafeArea::Apply() {
    engine::Rect safe = engine::Screen::SafeArea();
    int w = engine::Screen::Width(), h = engine::Screen::Height();
    if (w <= 0 || h <= 0) return;
    if (w == _width && h == _height && safe.x == _applied.x && safe.y == _applied.y && safe.width == _applied.width &&
        safe.height == _applied.height)
        return;
    _applied = safe;
    _width = w;
    _height = h;
    auto& t = transform();
    // Anchors are fractions of the screen: on a height of 2000, a safe area from 100 to 1900 gives
    // 0.05 and 0.95.
    t.anchorMin = {safe.x / w, safe.y / h};
    t.anchorMax = {(safe.x + safe.width) / w, (safe.y + safe.height) / h};
    t.sizeDelta = {0, 0};
    t.anchoredPosition = {0, 0};
}

}  // namespace zorvic
