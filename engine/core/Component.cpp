/*
 * Keeps a component's callbacks in step with its enabled flag and its object's active state.
 * SetEnabled and GameObject's tree walks lead to Reconcile, which compares the wanted state with
 * activeState_ and fires only on a difference. Routine and destroy requests go to the scene.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() {
    if (gameObject_ && gameObject_->scene()) gameObject_->scene()->Unregister(this);
}

RectTransform& Component::transform() const { return gameObject_->Transform(); }
Scene* Component::scene() const { return gameObject_ ? gameObject_->scene() : nullptr; }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Reconcile();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!activeState_) {
        // Like a disabled behaviour: nothing runs, the handle reads as done.
        Log::Warning("StartRoutine on an inactive component of " + (gameObject_ ? gameObject_->name() : std::string("?")));
        return RoutineHandle(std::make_shared<RoutineStatus>(RoutineStatus{true}));
    }
    return scene()->StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (scene()) scene()->StopRoutine(handle);
}

void Component::StopAllRoutines() {
    if (scene()) scene()->StopRoutines(this);
}

void Component::Destroy() {
    if (scene()) scene()->QueueDestroy(this);
}

void Component::Reconcile() {
    if (destroyed_ || !gameObject_) return;
    Scene* s = gameObject_->scene();
    // Nothing fires while the scene is building, not even Awake, so a later Reconcile must pick
    // the component up.
    if (s && s->IsBuilding()) return;
    bool objectActive = gameObject_->activeInHierarchy();
    if (!awoken_ && objectActive) {
        awoken_ = true;
        Awake();
    }
    // Read again because Awake may have disabled the component or deactivated its object.
    bool shouldBeActive = enabled_ && gameObject_->activeInHierarchy() && !destroyed_;
    if (shouldBeActive == activeState_) return;
    // Stored before the callbacks, so StartRoutine is accepted inside OnEnable.
    activeState_ = shouldBeActive;
    if (shouldBeActive) {
        OnEnable();
    } else {
        StopAllRoutines();
        OnDisable();
    }
}

}  // namespace engine
