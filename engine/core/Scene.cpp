/*
 * Drives a scene's components from registration to deletion. Register puts a component in a flat
 * list; EndBuild wakes the listed ones once the outermost build ends, and UpdateFrame walks a copy
 * of the list to start and update them. Destruction is queued and carried out at the end of
 * UpdateFrame, so an object queued during a frame still exists while that frame's systems run.
 * BeginFrame has to come before UpdateFrame, or the frame would run on the previous clock values.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/MainThread.h"
#include "engine/core/Time.h"

namespace engine {

Scene::Scene(Vec2 canvasSize) : canvasSize_(canvasSize) {
    // Set before any object is made, so Current() already gives this scene while the root and
    // canvas are built.
    current_ = this;
    root_ = std::make_unique<GameObject>(this, "__root");
    root_->Transform().sizeDelta = canvasSize;
    root_->Transform().pivot = {0, 0};
    canvas_ = CreateObject("Canvas", root_.get());
    canvas_->Transform().Stretch();
}

Scene::~Scene() {
    root_->RunOnDestroy();
    runners_.clear();
    // Unregistering one by one would search the whole list per component:
    // while the tree goes, root_ is already null and nothing is left to
    // unregister from.
    components_.clear();
    root_.reset();
    if (current_ == this) current_ = nullptr;
}

void Scene::SetCanvasSize(Vec2 size) {
    canvasSize_ = size;
    // Only the root is resized, because the constructor stretched the canvas over it.
    root_->Transform().sizeDelta = size;
}

GameObject* Scene::CreateObject(const std::string& name, GameObject* parent) {
    GameObject* p = parent ? parent : canvas_;
    auto owned = std::make_unique<GameObject>(this, name);
    GameObject* raw = owned.get();
    raw->parent_ = p;
    p->children_.push_back(std::move(owned));
    return raw;
}

void Scene::EndBuild() {
    // With two nested builds the inner call lowers the count from 2 to 1 and returns; the outer
    // one reaches 0 and goes on. A call without a BeginBuild does nothing.
    if (building_ == 0 || --building_ > 0) return;
    std::vector<Handle<Component>> handles(components_.begin(), components_.end());
    // Every Awake first, then the enables, so services can find each other.
    for (auto& h : handles) {
        Component* c = h.Get();
        if (c && !c->awoken_ && !c->destroyed_ && c->gameObject()->activeInHierarchy()) {
            // Set before the call, so a build that begins and ends inside Awake cannot wake this
            // component again.
            c->awoken_ = true;
            c->Awake();
        }
    }
    for (auto& h : handles)
        if (Component* c = h.Get()) c->Reconcile();
}

void Scene::Register(Component* c) { components_.push_back(c); }

void Scene::Unregister(Component* c) {
    if (!root_) return;
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end()) components_.erase(it);
    // Slots are nulled rather than erased, which keeps the iterators of a running update pass
    // valid.
    for (std::vector<Component*>* pass : passes_) std::replace(pass->begin(), pass->end(), c, static_cast<Component*>(nullptr));
    StopRoutines(c);
}

RoutineHandle Scene::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return RoutineHandle(std::make_shared<RoutineStatus>(RoutineStatus{true}));
    runners_.push_back(std::make_unique<RoutineRunner>(owner, routine.Release()));
    RoutineRunner* r = runners_.back().get();
    auto status = r->Status();
    r->Step();
    return RoutineHandle(status);
}

void Scene::StopRoutines(Component* owner) {
    // Cancelled runners stay in the list until UpdateFrame sweeps it, so this may be called while
    // the runners are being stepped.
    for (auto& r : runners_)
        if (r->Owner() == owner) r->Cancel();
}

void Scene::StopRoutine(const RoutineHandle& handle) {
    for (auto& r : runners_)
        if (r->Status() == handle.Status()) r->Cancel();
}

size_t Scene::RoutineCount() const {
    return static_cast<size_t>(std::count_if(runners_.begin(), runners_.end(), [](auto& r) { return !r->Finished(); }));
}

void Scene::BeginFrame(float dt) {
    // The clock moves first, so work drained from the main-thread queue reads the new frame's
    // time.
    Time::Advance(dt);
    MainThread::Drain();
}

void Scene::UpdateFrame() {
    // Plain pointers, not handles: a handle per component and frame was most
    // of an idle frame. A component deleted meanwhile leaves an empty slot.
    std::vector<Component*> snapshot(components_);
    passes_.push_back(&snapshot);
    for (Component* c : snapshot) {
        if (c && c->activeState_ && !c->started_ && !c->destroyed_) {
            c->started_ = true;
            c->Start();
        }
    }
    // A component activated after the Start loop passed it still has started_ false, so its first
    // Update waits for the next frame, after its Start.
    for (Component* c : snapshot)
        if (c && c->activeState_ && c->started_ && !c->destroyed_) c->Update();
    passes_.pop_back();
    // Index loop: routines may start routines while we walk.
    size_t count = runners_.size();
    // With 3 runners at the outset, one added during the walk lands at index 3 and is first
    // stepped here next frame.
    for (size_t i = 0; i < count && i < runners_.size(); ++i) runners_[i]->Step();
    std::erase_if(runners_, [](auto& r) { return r->Finished(); });

    for (auto& s : systems_) s.fn();
    ProcessDestroyQueue();
}

void Scene::AddSystem(int order, std::function<void()> system) {
    systems_.push_back({order, std::move(system)});
    // Stable, so systems of equal order run as added: orders 100, 50, 100 become 50, then the two
    // 100s in their original sequence.
    std::stable_sort(systems_.begin(), systems_.end(), [](auto& a, auto& b) { return a.order < b.order; });
}

void Scene::SendApplicationFocus(bool hasFocus) {
    std::vector<Handle<Component>> snapshot(components_.begin(), components_.end());
    for (auto& h : snapshot) {
        Component* c = h.Get();
        if (c && c->activeState_) c->OnApplicationFocus(hasFocus);
    }
}

void Scene::QueueDestroy(GameObject* go) { destroyObjects_.push_back(Handle<GameObject>(go)); }
void Scene::QueueDestroy(Component* c) { destroyComponents_.push_back(Handle<Component>(c)); }

void Scene::ProcessDestroyQueue() {
    // Destruction may queue more (OnDestroy destroying others): loop.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // Taking the list leaves an empty one for whatever OnDisable or OnDestroy queues, which
        // the next round picks up.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& h : comps) {
            Component* c = h.Get();
            if (!c) continue;
            GameObject* go = c->gameObject();
            if (c->activeState_) {
                c->activeState_ = false;
                c->StopAllRoutines();
                c->OnDisable();
            }
            // A component that never awoke gets no OnDestroy.
            if (c->awoken_ && !c->destroyed_) c->OnDestroy();
            c->destroyed_ = true;
            auto& list = go->components_;
            auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& h : objs) {
            GameObject* go = h.Get();
            // The handle is empty when an earlier entry already deleted the object, as with a
            // duplicate or a child of a destroyed parent. The root has no parent and is skipped.
            if (!go || !go->parent_) continue;
            go->RunOnDestroy();
            std::unique_ptr<GameObject> owned = go->parent_->DetachChild(go);
            owned.reset();
        }
    }
}

}  // namespace engine
