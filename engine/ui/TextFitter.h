#pragma once

namespace engine {

class Scene;

// The content-size fitter of labels: every active Text with fitWidth or
// fitHeight takes its preferred size plus padding on those axes. Runs at
// the start of the layout pass, before the layout groups place them.
class TextFitter {
public:
    static void Apply(Scene& scene);
};

}  // namespace engine
