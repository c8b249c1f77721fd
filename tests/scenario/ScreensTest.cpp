#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "game/presentation/AlertManager.h"
#include "game/presentation/PopupManager.h"
#include "game/shell/GameController.h"
#include "game/shell/SettingsManagers.h"
#include "game/shell/LocalizationManager.h"
#include "harness/GameHarness.h"

namespace zorvic::test {
namespace {

// Renders the main screens. With ZORVIC_SCREENS_DIR set, the PNGs are kept
// there for a person to look at; otherwise they go to the test's data folder.
TEST(ScreensTest, EveryMainScreenRenders) {
    for (const char* lang : {"en", "fr"}) {
        auto setup = GameHarness::Setup::Stored({{"CurrentLevelIndex", 5}, {"ZORVIC", 0}, {"PIECE", 1250}});
        setup.lang = lang;
        GameHarness game(setup);
        const char* dirEnv = std::getenv("ZORVIC_SCREENS_DIR");
        std::string dir = dirEnv ? dirEnv : game.DataDir();
        std::filesystem::create_directories(dir);
        GameController& gc = *game.Game().gameController;
        struct Screen {
            const char* name;
            std::function<void()> open;
        };
        const Screen screens[] = {
            {"home", [] {}},
            {"settings", [&] { gc.OpenSetting(); }},
            {"alert",
             [&] {
                 game.Game().settings->Close();
                 PopupManager::Instance()->Alert()->Alert(LocalizationManager::GetString("tournament.post-score.error"),
                                                          LocalizationManager::GetString("common.ok"), {},
                                                          LocalizationManager::GetString("common.cancel"));
             }},
            {"solo_home",
             [&] {
                 PopupManager::Instance()->Close();
                 gc.OpenSoloHome(false);
             }},
            {"level", [&] { gc.LaunchGame(); }},
        };
        for (const Screen& s : screens) {
            s.open();
            game.RunFrames(90);
            std::string path = dir + "/" + s.name + "_" + lang + ".png";
            EXPECT_TRUE(game.Screenshot(path)) << path;
        }
    }
}

}  // namespace
}  // namespace zorvic::test
