#pragma once
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

// Whether a component is a T, for code that asks it of every component
// (the layout passes each frame, the scene's lookups by type): worked out
// once per concrete type, not by a dynamic_cast per component per call. The
// scene is used on the main thread only; a thread_local table here made the
// launch's first frame 6 ms later.
template <class T>
bool IsA(const Component& c) {
    static std::unordered_map<const std::type_info*, bool> known;
    const std::type_info* type = &typeid(c);
    auto it = known.find(type);
    if (it == known.end()) it = known.emplace(type, dynamic_cast<const T*>(&c) != nullptr).first;
    return it->second;
}

}  // namespace engine
