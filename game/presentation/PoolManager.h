#pragma once
#include "game/presentation/Poolinfos.h"
#include "game/common/Singleton.h"

namespace zorvic {

// The two pools that live for the whole run: level-play tiles and audio players.
class PoolManager : public Singleton<PoolManager> {
public:
    // Authored with the scene.
    Poolinfos _tuiles;
    Poolinfos _sounds;

    Poolinfos& Tuiles() { return _tuiles; }
    Poolinfos& Sounds() { return _sounds; }

protected:
    void OnCreated() override;
};

}  // namespace zorvic
