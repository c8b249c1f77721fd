#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class RectTransform;
class Scene;

// Behaviour attached to a GameObject. The scene calls Awake when the object
// is first active, OnEnable/OnDisable as it becomes active or not, Start
// before the first Update, Update every frame while active, and OnDestroy.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    RectTransform& transform() const;
    Scene* scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const { return activeState_; }

    // Runs the routine at once until its first suspension; it belongs to
    // this component and stops when the component is disabled or deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    // Removed at the end of the frame.
    void Destroy();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}

private:
    friend class GameObject;
    friend class Scene;
    // Brings the component's lifecycle in line with its object's state.
    void Reconcile();

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool activeState_ = false;
    bool started_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
