#pragma once
#include <memory>

#include "engine/core/Scene.h"
#include "game/scene/GameScene.h"

namespace zorvic {

struct LaunchOptions;

// Builds the one game scene, as an editor would have authored it: every
// service once, every view with its look, the references between them and
// the values of the settings assets. Awake and OnEnable run when it is done.
class SceneBuilder {
public:
    static std::unique_ptr<GameScene> Build(engine::Scene& scene, const LaunchOptions& options);
};

}  // namespace zorvic
