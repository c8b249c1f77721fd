#pragma once
#include <memory>

#include "engine/core/Scene.h"

namespace zorvic {

// A small scene that shows what the engine draws: rounded shadowed tiles
// with text, rich text with icons, a tween, a rotated tile and a box
// falling onto the floor.
class Showcase {
public:
    Showcase();
    engine::Scene& Scene() { return *scene_; }

private:
    std::unique_ptr<engine::Scene> scene_;
};

}  // namespace zorvic
