#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/IsA.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {

// The one scene: a tree under an invisible root, the registry of
// components, the started routines and the per-frame systems.
//
// Frame order: BeginFrame (clock, main-thread work) -> input (delivered by
// the app) -> UpdateFrame: Start, Update, routines, systems (physics,
// layout), end-of-frame destruction. Rendering follows.
class Scene {
public:
    explicit Scene(Vec2 canvasSize = {1080, 1920});
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Current() { return current_; }

    // The canvas: a root object the size of the layout, origin bottom-left.
    GameObject* Canvas() const { return canvas_; }
    // The invisible root above the canvas and every object made without a parent.
    GameObject* Root() const { return root_.get(); }
    Vec2 CanvasSize() const { return canvasSize_; }
    void SetCanvasSize(Vec2 size);

    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);

    // While building (nested calls allowed), Awake and OnEnable wait, so
    // builders can wire references first, as an editor would have.
    void BeginBuild() { ++building_; }
    void EndBuild();
    bool IsBuilding() const { return building_ > 0; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : components_) {
            if (c->destroyed_) continue;
            if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
            if (IsA<T>(*c)) return dynamic_cast<T*>(c);
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : components_) {
            if (c->destroyed_) continue;
            if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
            if (IsA<T>(*c)) out.push_back(dynamic_cast<T*>(c));
        }
        return out;
    }

    void BeginFrame(float dt);
    void UpdateFrame();
    // BeginFrame + UpdateFrame, for code that delivers no input.
    void Frame(float dt) {
        BeginFrame(dt);
        UpdateFrame();
    }

    // Systems run after the routines each frame, lowest order first.
    void AddSystem(int order, std::function<void()> system);
    void SendApplicationFocus(bool hasFocus);

    // Internal, for Component and GameObject.
    void Register(Component* c);
    void Unregister(Component* c);
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutines(Component* owner);
    void StopRoutine(const RoutineHandle& handle);
    void QueueDestroy(GameObject* go);
    void QueueDestroy(Component* c);
    size_t RoutineCount() const;

private:
    void ProcessDestroyQueue();

    static inline Scene* current_ = nullptr;
    Vec2 canvasSize_;
    std::unique_ptr<GameObject> root_;
    GameObject* canvas_ = nullptr;
    int building_ = 0;
    std::vector<Component*> components_;
    // The component lists that an update pass is walking.
    std::vector<std::vector<Component*>*> passes_;
    std::vector<std::unique_ptr<RoutineRunner>> runners_;
    struct System {
        int order;
        std::function<void()> fn;
    };
    std::vector<System> systems_;
    std::vector<Handle<GameObject>> destroyObjects_;
    std::vector<Handle<Component>> destroyComponents_;
};

}  // namespace engine
