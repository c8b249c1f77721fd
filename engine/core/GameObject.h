/*
 * Declares a scene tree node that holds its children and components through unique_ptr and hands
 * out raw pointers that own nothing. Component lookups are templates that test components_ with
 * dynamic_cast, then walk down children_ or up parent_. The downward searches skip inactive nodes
 * unless told otherwise. Scene is a friend and can reach the private tree and component steps
 * directly.
 */
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"

namespace engine {

class Scene;

// A node of the scene tree: a name, an active flag, a rectangle transform,
// owned children (draw order = child order) and owned components.
class GameObject : public Object {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    Scene* scene() const { return scene_; }
    RectTransform& Transform() { return transform_; }
    const RectTransform& Transform() const { return transform_; }

    // The node's own flag only. It can be true under an inactive parent, so the searches below ask
    // activeInHierarchy instead.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    GameObject* Parent() const { return parent_; }
    // Re-parents; by default the on-screen placement is kept.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    // No bounds check: i must be below ChildCount().
    GameObject* Child(size_t i) const { return children_[i].get(); }
    std::vector<GameObject*> Children() const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsDescendantOf(const GameObject* ancestor) const;

    // A new child object, active, with a default transform.
    GameObject* CreateChild(const std::string& name);
    // First descendant with this name (depth first), or null.
    GameObject* Find(const std::string& name) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move, which leaves c empty. Attach receives the ownership, so the
        // caller must not delete this pointer.
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Asking for a base class also finds a derived component; with several matches the earliest in
    // components_ wins.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // Tested again at each level of the recursion, so an inactive child cuts off its subtree
        // while its siblings are still searched.
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Appends to out without clearing it, own components before those of the children.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    // Starts with this object itself and ignores active flags on the way up.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent_)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Deferred to the end of the frame; children go with it.
    void Destroy();
    bool IsDestroyPending() const { return destroyPending_; }

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> c);
    void ReconcileTree();
    void CollectComponents(std::vector<Component*>& out);
    void RunOnDestroy();
    std::unique_ptr<GameObject> DetachChild(GameObject* child);

    Scene* scene_;
    std::string name_;
    RectTransform transform_;
    bool active_ = true;
    bool destroyPending_ = false;
    // Owns nothing. RectTransform reads it through Parent() at each calculation, so changing it
    // alone can move the node on screen.
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
