#pragma once
#include "engine/core/GameObject.h"
#include "game/presentation/PoolSetting.h"

namespace zorvic {

// A pool and the place in the scene where its idle objects live.
class Poolinfos {
public:
    // Authored with the scene.
    PoolSetting _pool;
    engine::GameObject* Container = nullptr;

    PoolSetting& Pool() { return _pool; }
    const PoolSetting& Pool() const { return _pool; }

    void Initialisation();
};

}  // namespace zorvic
