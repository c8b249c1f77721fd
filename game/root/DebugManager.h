#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

namespace zorvic {

// The developers' panel: the stored account, forget it, clear every stored
// value, switch to the test account, quit.
class DebugManager : public engine::Component {
public:
    engine::GameObject* _PlayerResetButton = nullptr;
    engine::GameObject* _ResetButton = nullptr;
    engine::GameObject* _QuitButton = nullptr;
    engine::GameObject* _PlayerDebug = nullptr;
    engine::Text* _PlayerName = nullptr;
    engine::Text* _PlayerUUID = nullptr;

    static constexpr const char* _formatName = "Player Name : {0}";
    static constexpr const char* _formatUUID = "Player UUID : {0}";
    static constexpr const char* PLAYERTEST_NAME = "Oskerin3";
    // The test account's UUID on the game API host, a setting.
    static std::string PLAYERTEST_UUID();

    void UpdatePlayerInfos();
    void ResetPlayer();
    void Reset();
    void UsePlayerDebug();
    void Quit();

    void Awake() override;
    void Start() override { UpdatePlayerInfos(); }
    void OnEnable() override { UpdatePlayerInfos(); }
};

// For test scenes: the game starts as on a fresh install.
class TestManager : public engine::Component {
public:
    void Start() override;
};

// A word list level play can use instead of a level's answers when its
// debug switch asks for it.
struct TestList {
    std::vector<std::string> List;
};

}  // namespace zorvic
