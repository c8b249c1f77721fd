/*
 * Each frame shows the ticks left until _endTime or, once that time is past, invokes
 * EndCountDownAction.
 */
#include "game/home/CountDown.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"

namespace zorvic {

void CountDown::Awake() {
    _Text = gameObject()->GetComponentInChildren<engine::Text>(true);
    // Must run before HomeManager's handler, which may activate the countdown again; run later, it
    // would hide the renewed one.
    EndCountDownAction += [this] { UnActivate(); };
}

void CountDown::Activate(int64_t endtime) {
    _endTime = endtime;
    gameObject()->SetActive(true);
    Update();
}

void CountDown::UnActivate() { gameObject()->SetActive(false); }

std::string CountDown::Format(int64_t remainingTicks) {
    // Partial seconds are cut: 90061 s left, a day plus 1:01:01, shows "01:01:01".
    const int64_t seconds = remainingTicks / engine::Clock::kTicksPerSecond;
    const int hours = static_cast<int>((seconds / 3600) % 24);
    const int minutes = static_cast<int>((seconds / 60) % 60);
    const int secs = static_cast<int>(seconds % 60);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, secs);
    return text;
}

void CountDown::Update() {
    const int64_t remaining = _endTime - engine::Clock::LocalTicks();
    if (remaining >= 0) {
        if (_Text) _Text->SetText(Format(remaining));
        return;
    }
    EndCountDownAction.Invoke();
}

}  // namespace zorvic
