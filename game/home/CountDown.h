#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace zorvic {

// The time left until the next gift, as "hh:mm:ss"; when it has passed,
// EndCountDownAction runs (the countdown hides itself first).
class CountDown : public engine::Component {
public:
    engine::Action<> EndCountDownAction;

    // endTime in local ticks.
    void Activate(int64_t endtime);
    void UnActivate();
    bool IsShown() const { return gameObject()->activeSelf(); }
    int64_t EndTime() const { return _endTime; }

    // Two-digit hours of the day part, minutes and seconds; whole days are dropped.
    static std::string Format(int64_t remainingTicks);

    void Awake() override;
    void Update() override;

private:
    engine::Text* _Text = nullptr;
    int64_t _endTime = 0;
};

}  // namespace zorvic
