#pragma once
#include <string>

#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/common/Singleton.h"

namespace zorvic {

// A short message over every screen that goes away by itself: what a tap
// could not do ("No video available right now"). It takes no taps.
class Toast : public Singleton<Toast> {
public:
    // Authored with the scene: the pill and its text.
    engine::GameObject* _Pill = nullptr;
    engine::CanvasGroup* _Group = nullptr;
    engine::Text* _Text = nullptr;
    float _FadeTime = 0.2f;
    float _HoldTime = 1.8f;

    // Shows the text (a newer message replaces the one on screen).
    void Show(const std::string& text);
    // The translation of this path on the scene's toast; nothing without one (tests).
    static void ShowKey(const std::string& path);

    bool IsShowing() const { return _Pill && _Pill->activeSelf(); }
    std::string Text() const { return _Text ? _Text->text() : std::string(); }

private:
    engine::Routine ShowRoutine();
    engine::RoutineHandle _showing;
};

}  // namespace zorvic
