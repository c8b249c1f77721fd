// A --config file merged over the shipped settings, then read as the game does.
// links: zorvic_game_parsers
#include "engine/platform/Storage.h"
#include "fuzz/Harness.h"
#include "game/common/GameSettings.h"

using namespace zorvic;

ZORVIC_FUZZ_HARNESS(GameSettingsFile, "game-settings") {
    // The initialiser runs on the first input only; later inputs reuse the same data folder and
    // path.
    static const std::string path = [] {
        engine::Storage::SetDataDir(fuzz::ScratchDir());
        return fuzz::ScratchDir() + "/config.json";
    }();
    // Replaces the previous input's file, so it has to precede Load.
    fuzz::WriteBytes(path, fuzz::Text(data, size));
    GameSettings::Load(path);
    (void)GameSettings::LevelContentHost();
    (void)GameSettings::GameApiHost();
    (void)GameSettings::Number("ads.rewarded_seconds", 0);
    (void)GameSettings::Bool("a.b.c", false);
    (void)GameSettings::String("..", "");
    // Walks the loaded keys, so names invented by the input get looked up too, as text and as
    // number whatever the value's type.
    for (const auto& [key, value] : GameSettings::Values().items()) {
        (void)GameSettings::String(key);
        (void)GameSettings::Number(key, 0);
    }
}
