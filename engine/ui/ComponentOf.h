#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/IsA.h"

namespace engine {

// The first component of go that is a T, as GameObject::GetComponent finds it.
template <class T>
T* ComponentOf(const GameObject& go) {
    for (const auto& c : go.Components())
        if (IsA<T>(*c)) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace engine
