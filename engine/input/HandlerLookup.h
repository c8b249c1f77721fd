#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

// Finding who receives a pointer event: the nearest object up the tree
// that carries an enabled handler of the interface, then every enabled
// handler on that object.
class HandlerLookup {
public:
    template <class T>
    static T* AsHandler(Component* c) {
        if (!c || !c->IsActiveAndEnabled()) return nullptr;
        return dynamic_cast<T*>(c);
    }

    template <class T>
    static bool HasHandler(const GameObject& go) {
        for (auto& c : go.Components())
            if (AsHandler<T>(c.get())) return true;
        return false;
    }

    template <class T>
    static GameObject* NearestWith(GameObject* from) {
        for (GameObject* g = from; g; g = g->Parent())
            if (HasHandler<T>(*g)) return g;
        return nullptr;
    }

    // Handles, so that handlers may destroy each other while we deliver.
    template <class T>
    static std::vector<Handle<Component>> HandlersOn(GameObject* go) {
        std::vector<Handle<Component>> out;
        if (!go) return out;
        for (auto& c : go->Components())
            if (AsHandler<T>(c.get())) out.emplace_back(c.get());
        return out;
    }

    // Calls fn on each handler of the object that is still enabled.
    template <class T, class Fn>
    static void Deliver(GameObject* go, Fn fn) {
        for (auto& h : HandlersOn<T>(go))
            if (T* t = AsHandler<T>(h.Get())) fn(*t);
    }
};

}  // namespace engine
