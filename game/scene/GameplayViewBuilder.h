#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/gameplay/AnswerAreaSetting.h"
#include "game/gameplay/GamePlayControllerSetting.h"
#include "game/gameplay/GridGameSetting.h"
#include "game/gameplay/ListImage.h"
#include "game/gameplay/SoloModeSetting.h"

namespace zorvic {

class GamePlayController;
class PoolManager;

// What the level-play view is wired to outside itself.
struct GameplayBuildRefs {
    // Gets the tile template, its size and its container; none leaves the pools as they are.
    PoolManager* pools = nullptr;
    // The settings assets' values; none reads the shipped "game_settings".
    const nlohmann::json* gameSettings = nullptr;
};

// The authored level-play view: its widget tree under the canvas, the tile
// and progress-dot templates, the praise words and the settings values.
class GameplayViewBuilder {
public:
    // The holder (always active) carries GamePlayController, TuileManager,
    // GridGame and AnswerArea; the view under it starts hidden.
    static GamePlayController* Build(engine::GameObject* canvas, const GameplayBuildRefs& refs = {});

    // One tile, as the tile pool makes it.
    static engine::GameObject* MakeTuile(engine::GameObject* parent);
    // One progress dot.
    static engine::GameObject* MakeDot(engine::GameObject* parent);
    static ListImage PraiseWords();

    // Settings values from the "game_settings" document (members named as
    // the assets' fields); a missing or unreadable value keeps the default.
    static nlohmann::json ReadGameSettings();
    static GridGameSetting ReadGridGameSetting(const nlohmann::json& settings);
    static AnswerAreaSetting ReadAnswerAreaSetting(const nlohmann::json& settings);
    static GamePlayControllerSetting ReadGamePlayControllerSetting(const nlohmann::json& settings);
    static SoloModeSetting ReadSoloModeSetting(const nlohmann::json& settings);
};

}  // namespace zorvic
