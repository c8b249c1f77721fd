#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"

namespace engine::web {

// What the game needs of the page it runs in.
class WebPage {
public:
    // The browser calls step once per animation frame until it answers false.
    // Never returns: the page keeps the caller's stack alive.
    [[noreturn]] static void RunFrames(std::function<bool()> step);
    // The layout viewport in CSS pixels.
    static Vec2 ViewportSize();
    // The safe area (env(safe-area-inset-*)) as a rectangle of a canvas of
    // this many pixels, origin bottom-left.
    static Rect SafeArea(Vec2 canvasPixels);
    // window.zorvic.state() answers with what this returns (a JSON object).
    static void SetStateSource(std::function<std::string()> source);
    // The page's text field takes the keyboard (phones raise theirs) and
    // hands what is typed to the game as SDL text and key events; End gives
    // the keyboard back to the canvas.
    static void BeginTextEntry();
    static void EndTextEntry();
    // Tells the page the game is up (its loading screen goes).
    static void Started();
    // Tells the page the game cannot start (no WebGL context, say): it shows
    // the player why instead of its loading screen.
    static void StartFailed(const std::string& why);
};

}  // namespace engine::web
