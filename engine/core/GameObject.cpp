/*
 * Holds a tree of objects in which each parent owns its children and components, while parent_ is
 * a plain back pointer. Changes to activity, parent or components end in Component::Reconcile,
 * which fires the callbacks. Destroy only queues the object with the scene, and RunOnDestroy
 * delivers the final callbacks for the whole subtree.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() {
    // Children first, then own components, so handlers see a sane tree.
    children_.clear();
    // Cleared in the destructor body, while this object's members still exist, because ~Component
    // reaches the scene through its gameObject_.
    components_.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->active_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    ReconcileTree();
}

void GameObject::CollectComponents(std::vector<Component*>& out) {
    for (auto& c : components_) out.push_back(c.get());
    for (auto& ch : children_) ch->CollectComponents(out);
}

void GameObject::ReconcileTree() {
    // Snapshot first: handlers may change the tree while we walk it.
    std::vector<Component*> all;
    CollectComponents(all);
    // Handles are looked up again before each call, so a component that an earlier handler
    // destroyed is skipped.
    std::vector<Handle<Component>> handles(all.begin(), all.end());
    for (auto& h : handles)
        if (Component* c = h.Get()) c->Reconcile();
}

std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [child](auto& p) { return p.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    // Moving an object under itself or one of its descendants would make a cycle that owns itself,
    // so such calls do nothing.
    if (parent == parent_ || parent == this || (parent && parent->IsDescendantOf(this))) return;
    if (!parent_) return;  // the root is not re-parented
    // World values depend on the parent chain, so they are read before the object is detached.
    bool wasActive = activeInHierarchy();
    Vec3 worldPos = transform_.Position();
    float worldRot = transform_.WorldRotationZ();
    Vec3 lossy = transform_.LossyScale();
    Vec2 size = transform_.Size();

    // Ownership is held here between the two parents; dropping the returned pointer would delete
    // this object.
    std::unique_ptr<GameObject> self = parent_->DetachChild(this);
    parent_ = parent;
    parent->children_.push_back(std::move(self));

    if (worldPositionStays) {
        const RectTransform& pt = parent->Transform();
        Vec3 ps = pt.LossyScale();
        Vec3 e = transform_.LocalEulerAngles();
        transform_.SetLocalEulerAngles({e.x, e.y, worldRot - pt.WorldRotationZ()});
        // Local scale is the old world scale divided by the new parent's: 2 under a parent of 4
        // becomes 0.5. A zero parent scale cannot be divided by, so the world scale is used as it
        // is.
        transform_.SetLocalScale({ps.x != 0 ? lossy.x / ps.x : lossy.x, ps.y != 0 ? lossy.y / ps.y : lossy.y,
                                  ps.z != 0 ? lossy.z / ps.z : lossy.z});
        transform_.SetSize(size);
        Vec3 local = pt.InverseTransformPoint(worldPos);
        // Only x and y follow the old world position; local z is kept.
        transform_.SetLocalPosition({local.x, local.y, transform_.LocalPosition().z});
    }
    if (wasActive != activeInHierarchy()) ReconcileTree();
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

int GameObject::SiblingIndex() const {
    if (!parent_) return 0;
    for (size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    int cur = SiblingIndex();
    // The index is the final position, counted after removal: moving A to 2 in A, B, C, D gives B,
    // C, A, D. The clamp keeps the insert within the shortened list.
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    auto owned = std::move(sib[cur]);
    sib.erase(sib.begin() + cur);
    sib.insert(sib.begin() + index, std::move(owned));
}

void GameObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

bool GameObject::IsDescendantOf(const GameObject* ancestor) const {
    for (const GameObject* g = parent_; g; g = g->parent_)
        if (g == ancestor) return true;
    return false;
}

GameObject* GameObject::CreateChild(const std::string& name) { return scene_->CreateObject(name, this); }

// Searches depth first and leaves out this object, so a match inside an earlier child wins over a
// later direct child.
GameObject* GameObject::Find(const std::string& name) const {
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (GameObject* g = c->Find(name)) return g;
    }
    return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Set before Reconcile, which returns at once for a component without an object.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    scene_->Register(raw);
    raw->Reconcile();
}

void GameObject::Destroy() {
    if (destroyPending_) return;
    destroyPending_ = true;
    scene_->QueueDestroy(this);
}

// Runs in two passes, so every active component in the subtree gets OnDisable before the first
// OnDestroy.
void GameObject::RunOnDestroy() {
    std::vector<Component*> all;
    CollectComponents(all);
    for (Component* c : all) {
        if (c->activeState_) {
            c->activeState_ = false;
            c->StopAllRoutines();
            c->OnDisable();
        }
    }
    for (Component* c : all) {
        c->StopAllRoutines();
        // A component that never awoke gets no OnDestroy. Setting destroyed_ afterwards stops a
        // repeat and makes later Reconcile calls return early.
        if (c->awoken_ && !c->destroyed_) c->OnDestroy();
        c->destroyed_ = true;
    }
}

}  // namespace engine
