#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace zorvic {

class Vibrate;

// The reward countdown of the win views: one tick, one beat and one step
// down per second beside a shaking gift, then the end action.
class CoundDownUI : public engine::Component {
public:
    // Run once when the time is up; each activation replaces it.
    std::function<void()> EndCoundDownAction;

    // Authored with the scene.
    Vibrate* _GiftVibrate = nullptr;
    engine::Text* _CountDownText = nullptr;
    engine::CanvasGroup* _FadeGroup = nullptr;
    engine::Image* _CountDownBackground = nullptr;

    engine::Text* CountDownText() const { return _CountDownText; }
    engine::CanvasGroup* FadeGroup() const { return _FadeGroup; }
    engine::Image* CountDownBackground() const { return _CountDownBackground; }

    // Shows the countdown (faded in over 0.2 s when animation is set), makes
    // it take taps and counts down from secondes.
    void Activate(float secondes, std::function<void()> endAction, bool animation);
    // Invisible and deaf to taps; the count itself goes on.
    void UnActivate(bool animation);

    void Awake() override;

private:
    engine::Routine CountDownRoutine();
    void ShowCount(int count);
    static void Tick();

    // The number's parent, which beats at each tick.
    engine::GameObject* _countDownTextContainer = nullptr;
    float _time = 0;
};

}  // namespace zorvic
