#pragma once
#include <chrono>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/presentation/PresentationStyle.h"

namespace zorvic {

// A celebration burst: 100 coloured pieces spawned over 0.7 s at the
// container's origin. IsShowering tells callers when the last one is gone.
class ConfettiSpawn : public engine::Component {
public:
    // Makes one hidden piece (a ConfettiIndividual with a graphic) inside parent.
    using Template = std::function<engine::GameObject*(engine::GameObject* parent)>;

    static constexpr int kPieceCount = 100;
    static constexpr float kMaxSpawnDelay = 0.7f;

    // Authored with the scene.
    Template _confettiTemplate;
    engine::GameObject* _container = nullptr;
    std::vector<engine::Color> _confettiColors;

    // Shared by every spawner.
    static inline std::chrono::system_clock::time_point LastShower = std::chrono::system_clock::time_point::min();
    static inline int _countConfettiDone = 0;

    void ConfettiShower();
    // True until every piece of the current shower is gone (and, since the
    // count starts at 0, before any shower has run).
    static bool IsShowering() { return _countConfettiDone < kPieceCount; }

    // The standard piece: a small rounded rectangle that fades as it flies.
    static Template PieceTemplate(const ConfettiStyle& style = {});
    // Authors template, container and colours in one go.
    void Author(engine::GameObject* container, const ConfettiStyle& style = {});

private:
    engine::Routine Spawn(float delay);
};

}  // namespace zorvic
