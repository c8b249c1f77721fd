#pragma once

namespace engine {

class Scene;

// The layout step of the frame: fits texts that size themselves, then lays
// out every active layout group and content size fitter of the scene.
class LayoutSystem {
public:
    // Frame order: after the routines and physics, before rendering.
    static constexpr int kOrder = 200;

    // Adds Apply to the scene's systems.
    static void Install(Scene& scene);
    static void Apply(Scene& scene);
};

}  // namespace engine
