#pragma once
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/common/Singleton.h"

namespace zorvic {

class ConfettiSpawn;

// The shared library of timed moves, fades, recolours, scales and pulses.
// Each routine is started by the caller (on itself or on the manager) and
// can be awaited. Times are seconds of the game clock. A routine whose
// target disappears stops quietly.
class AnimationsManager : public Singleton<AnimationsManager> {
public:
    // Easing for GoToDestination: time fraction in, travel fraction out.
    using Curve = std::function<float(float)>;

    // Opacity from 1 down to endValue, then exactly endValue.
    static engine::Routine FadeOutRoutine(float time, engine::Handle<engine::CanvasGroup> group, float endValue);
    // Opacity from startValue to endValue; the final snap is skipped when the group is gone.
    static engine::Routine AlphaLerpeGroupRoutine(float time, engine::Handle<engine::CanvasGroup> group,
                                                  float startValue, float endValue);
    // Alpha of the graphic's colour only; red, green and blue stay.
    static engine::Routine AlphaLerpeGraphicsRoutine(float time, engine::Handle<engine::Graphic> graphic,
                                                     float startValue, float endValue);
    static engine::Routine ColorLerpeGraphicsRoutine(float time, engine::Handle<engine::Graphic> graphic,
                                                     engine::Color startValue, engine::Color endValue);
    // Local scale, clamped to the end, then exactly endValue.
    static engine::Routine ScaleRoutine(float time, engine::Handle<engine::GameObject> target,
                                        engine::Vec3 startValue, engine::Vec3 endValue);
    // From where the object is when the routine starts to positionTarget
    // (local or world coordinates). No final snap: it stops within 1 % of
    // the target when no frame falls on the full duration.
    static engine::Routine GoToDestination(engine::Handle<engine::GameObject> objectToMove, float time,
                                           engine::Vec3 positionTarget, bool isLocal, Curve curve = {});
    // countHeartBit beats of two phases of `time` seconds: both screen axes
    // grow by valueAdd, then shrink back.
    static engine::Routine HeartBit2DRoutine(engine::Handle<engine::GameObject> target, float time, float valueAdd,
                                             int countHeartBit);

    // Fire-and-forget forms, run on the manager so they outlive the hiding
    // of the target's owner.
    void FadeOut(float time, engine::Handle<engine::CanvasGroup> group, float endValue);
    void AlphaLerpeGroup(float time, engine::Handle<engine::CanvasGroup> group, float startValue, float endValue);

    zorvic::ConfettiSpawn* ConfettiSpawn() const { return _confettiSpawn; }

protected:
    void OnCreated() override;

private:
    zorvic::ConfettiSpawn* _confettiSpawn = nullptr;
};

}  // namespace zorvic
