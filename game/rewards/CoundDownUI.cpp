/*
 * Shows a number that steps down once a second and calls an end action when the time is up.
 * Activate stores the time and the action, shows the group and starts CountDownRoutine, which does
 * the ticking. UnActivate only changes the group, so the routine still reaches its end action.
 */
#include "game/rewards/CoundDownUI.h"

#include <string>

#include "engine/core/Time.h"
#include "game/presentation/AnimationsManager.h"
#include "game/presentation/SoundManagers.h"
#include "game/presentation/Vibrate.h"

namespace zorvic {
namespace {

constexpr float kFadeTime = 0.2f;
constexpr int kGiftShakes = 6;
constexpr float kGiftShakeTime = 0.1f;
constexpr float kGiftShakeAngle = 5.0f;
constexpr float kBeatTime = 0.25f;
constexpr float kBeatScale = 0.2f;
// Frame times add up in floats: a count that is due by a hair still ends.
constexpr double kTimeSlack = 1e-6;

}  // namespace

void CoundDownUI::Awake() {
    if (_CountDownText) _countDownTextContainer = _CountDownText->gameObject()->Parent();
}

void CoundDownUI::Activate(float secondes, std::function<void()> endAction, bool animation) {
    gameObject()->SetActive(true);
    EndCoundDownAction = std::move(endAction);
    _time = secondes;
    if (_FadeGroup) {
        AnimationsManager* animations = AnimationsManager::Instance();
        // The fade is asked of the AnimationsManager; without one, or without animation, the group
        // is shown at once.
        if (animation && animations) animations->AlphaLerpeGroup(kFadeTime, _FadeGroup, 0, 1);
        else _FadeGroup->alpha = 1;
        _FadeGroup->interactable = true;
        _FadeGroup->blocksRaycasts = true;
    }
    // A second activation restarts the count rather than running two.
    StopAllRoutines();
    StartRoutine(CountDownRoutine());
}

void CoundDownUI::UnActivate(bool animation) {
    if (!_FadeGroup) return;
    AnimationsManager* animations = AnimationsManager::Instance();
    if (animation && animations) animations->FadeOut(kFadeTime, _FadeGroup, 0);
    else _FadeGroup->alpha = 0;
    // Taps are refused at once, even while the group is still fading out.
    _FadeGroup->interactable = false;
    _FadeGroup->blocksRaycasts = false;
}

void CoundDownUI::ShowCount(int count) {
    if (_CountDownText) _CountDownText->SetText(std::to_string(count));
}

void CoundDownUI::Tick() {
    SoundManagers::Play(SoundsEnum::CountDown_Reward_tick);
}

engine::Routine CoundDownUI::CountDownRoutine() {
    if (_GiftVibrate) _GiftVibrate->Activate(kGiftShakes, kGiftShakeTime, kGiftShakeAngle);
    const double start = engine::Time::Now();
    // The fraction is dropped for display, while the end test below uses the full _time.
    int count = static_cast<int>(_time);
    ShowCount(count);
    for (;;) {
        Tick();
        StartRoutine(AnimationsManager::HeartBit2DRoutine(_countDownTextContainer, kBeatTime, kBeatScale, 1));
        co_await engine::WaitSeconds(1.0);
        ShowCount(--count);
        // The end is decided by the clock, not by the number shown. For 3 seconds the display goes
        // 3, 2, 1, 0 and the loop leaves after the third wait, when about 3 seconds have passed.
        if (engine::Time::Now() - start + kTimeSlack >= _time) break;
    }
    // A last tick for the final number, so 3 seconds give four ticks: at 0, 1, 2 and 3.
    Tick();
    if (EndCoundDownAction) EndCoundDownAction();
}

}  // namespace zorvic
