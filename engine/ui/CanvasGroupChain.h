#pragma once

namespace engine {

class GameObject;

// The CanvasGroups above an object, read the way the pointer and the
// widgets need them. Disabled groups do not count; a group with
// ignoreParentGroups ends the walk.
class CanvasGroupChain {
public:
    // False when any group from the object up says interactable = false.
    static bool AllowsInteraction(const GameObject& go);
};

}  // namespace engine
