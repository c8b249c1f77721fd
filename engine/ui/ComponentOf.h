#pragma once
#include <typeinfo>
#include <unordered_map>

#include "engine/core/GameObject.h"

namespace engine {

// Whether a component is a T, for the layout passes that ask it of every
// object each frame: worked out once per concrete type, not by a
// dynamic_cast per component per call. Layout runs on the main thread only;
// a thread_local table here made the launch's first frame 6 ms later.
template <class T>
bool IsA(const Component& c) {
    static std::unordered_map<const std::type_info*, bool> known;
    const std::type_info* type = &typeid(c);
    auto it = known.find(type);
    if (it == known.end()) it = known.emplace(type, dynamic_cast<const T*>(&c) != nullptr).first;
    return it->second;
}

// The first component of go that is a T, as GameObject::GetComponent finds it.
template <class T>
T* ComponentOf(const GameObject& go) {
    for (const auto& c : go.Components())
        if (IsA<T>(*c)) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace engine
