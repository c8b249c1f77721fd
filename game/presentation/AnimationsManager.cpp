/*
 * Implements timed changes of opacity, colour, scale and position as coroutines over
 * Interpolation::Run. Each routine passes a callback that turns a progress fraction into a value
 * and writes it to the target, returning false once the target's handle is dead. Most then write
 * the exact end value after the wait, checking the handle again because the target may have gone
 * in the meantime. FadeOut and AlphaLerpeGroup start their routines on the manager itself.
 */
#include "game/presentation/AnimationsManager.h"

#include "game/presentation/ConfettiSpawn.h"
#include "game/presentation/Interpolation.h"

namespace zorvic {

using engine::CanvasGroup;
using engine::Color;
using engine::GameObject;
using engine::Graphic;
using engine::Handle;
using engine::Routine;
using engine::Vec3;

void AnimationsManager::OnCreated() {
    Singleton::OnCreated();
    // The qualified name is needed because plain ConfettiSpawn means the accessor inside this
    // class. The pointer stays null when the object has no such component.
    _confettiSpawn = gameObject()->GetComponent<zorvic::ConfettiSpawn>();
}

Routine AnimationsManager::FadeOutRoutine(float time, Handle<CanvasGroup> group, float endValue) {
    Interpolation::Apply apply = [group, endValue](float f) {
        if (!group) return false;
        // Assumes the group starts opaque: with endValue 0.2, the halfway alpha is 1 - 0.5 * 0.8 =
        // 0.6, whatever the alpha was before.
        group->alpha = 1.0f - f * (1.0f - endValue);
        return true;
    };
    co_await Interpolation::Run(time, std::move(apply));
    if (group) group->alpha = endValue;
}

Routine AnimationsManager::AlphaLerpeGroupRoutine(float time, Handle<CanvasGroup> group, float startValue,
                                                  float endValue) {
    Interpolation::Apply apply = [group, startValue, endValue](float f) {
        if (!group) return false;
        // Works in both directions: from 0.2 to 1, the halfway value is 0.2 - 0.5 * (-0.8) = 0.6.
        group->alpha = startValue - f * (startValue - endValue);
        return true;
    };
    co_await Interpolation::Run(time, std::move(apply));
    if (group) group->alpha = endValue;
}

Routine AnimationsManager::AlphaLerpeGraphicsRoutine(float time, Handle<Graphic> graphic, float startValue,
                                                     float endValue) {
    Interpolation::Apply apply = [graphic, startValue, endValue](float f) {
        if (!graphic) return false;
        graphic->color.a = startValue - f * (startValue - endValue);
        return true;
    };
    co_await Interpolation::Run(time, std::move(apply));
    if (graphic) graphic->color.a = endValue;
}

Routine AnimationsManager::ColorLerpeGraphicsRoutine(float time, Handle<Graphic> graphic, Color startValue,
                                                     Color endValue) {
    Interpolation::Apply apply = [graphic, startValue, endValue](float f) {
        if (!graphic) return false;
        // Lerps all four channels, alpha included, and clamps the fraction so that a value past 1
        // cannot overshoot the end colour.
        graphic->color = engine::Lerp(startValue, endValue, engine::Clamp01(f));
        return true;
    };
    co_await Interpolation::Run(time, std::move(apply));
    if (graphic) graphic->color = endValue;
}

Routine AnimationsManager::ScaleRoutine(float time, Handle<GameObject> target, Vec3 startValue, Vec3 endValue) {
    Interpolation::Apply apply = [target, startValue, endValue](float f) {
        if (!target) return false;
        target->Transform().SetLocalScale(engine::Lerp(startValue, endValue, engine::Clamp01(f)));
        return true;
    };
    co_await Interpolation::Run(time, std::move(apply));
    if (target) target->Transform().SetLocalScale(endValue);
}

Routine AnimationsManager::GoToDestination(Handle<GameObject> objectToMove, float time, Vec3 positionTarget,
                                           bool isLocal, Curve curve) {
    // The start position is read straight from the target, so a dead handle has to end the routine
    // before that.
    if (!objectToMove) co_return;
    const Vec3 start = isLocal ? objectToMove->Transform().LocalPosition() : objectToMove->Transform().Position();
    Interpolation::Apply apply = [objectToMove, start, positionTarget, isLocal, curve](float f) {
        if (!objectToMove) return false;
        const float g = curve ? curve(f) : f;
        // The curve's result is clamped, so an easing that returns 1.1 stops at the target instead
        // of swinging past it. From x 10 to 30, a result of 0.25 gives 15.
        const Vec3 p = engine::Lerp(start, positionTarget, engine::Clamp01(g));
        if (isLocal) {
            objectToMove->Transform().SetLocalPosition(p);
        } else {
            objectToMove->Transform().SetPosition(p);
        }
        return true;
    };
    co_await Interpolation::Run(time, std::move(apply), false);
}

Routine AnimationsManager::HeartBit2DRoutine(Handle<GameObject> target, float time, float valueAdd,
                                             int countHeartBit) {
    if (!target) co_return;
    Vec3 from = target->Transform().LocalScale();
    float direction = 1.0f;
    // Two phases make one beat, so 2 beats from scale 1 with valueAdd 0.2 run 1, 1.2, 1, 1.2, 1. A
    // count of zero or less changes nothing.
    for (int phase = 0; phase < 2 * countHeartBit; ++phase) {
        // The depth scale heads for 1 in the first phase and stays there; it does not return to
        // its earlier value.
        const Vec3 to{from.x + valueAdd * direction, from.y + valueAdd * direction, 1.0f};
        Interpolation::Apply apply = [target, from, to](float f) {
            if (!target) return false;
            target->Transform().SetLocalScale(engine::Lerp(from, to, engine::Clamp01(f)));
            return true;
        };
        co_await Interpolation::Run(time, std::move(apply));
        if (!target) co_return;
        // Continues from the computed end rather than from a scale read back, so rounding in the
        // frames does not add up over the beats.
        from = to;
        direction = -direction;
    }
}

void AnimationsManager::FadeOut(float time, Handle<CanvasGroup> group, float endValue) {
    StartRoutine(FadeOutRoutine(time, group, endValue));
}

void AnimationsManager::AlphaLerpeGroup(float time, Handle<CanvasGroup> group, float startValue, float endValue) {
    StartRoutine(AlphaLerpeGroupRoutine(time, group, startValue, endValue));
}

}  // namespace zorvic
