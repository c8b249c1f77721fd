#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "game/root/GameController.h"
#include "game/store/StoreManager.h"
#include "game/store/VideoInApp.h"
#include "harness/GameHarness.h"

namespace zorvic::test {
namespace {

// With ZORVIC_SCREENS_DIR set, the PNGs are kept there for a person to look
// at; otherwise they go to the test's data folder.
std::string ScreensDir(GameHarness& game) {
    const char* dirEnv = std::getenv("ZORVIC_SCREENS_DIR");
    std::string dir = dirEnv ? dirEnv : game.DataDir();
    // Creates missing parent folders too and accepts a folder that already exists, so runs can
    // share one.
    std::filesystem::create_directories(dir);
    return dir;
}

GameHarness::Setup DesktopSetup(const char* lang, bool debug = false) {
    auto setup = GameHarness::Setup::Stored({{"CurrentLevelIndex", 5}, {"ZORVIC", 0}, {"PIECE", 200}});
    setup.lang = lang;
    setup.debug = debug;
    setup.desktopSdks = true;
    return setup;
}

struct ScreenSize {
    int width, height;
};
// A 9:16 phone and a taller 9:19.5 one, the second also twice as wide.
constexpr ScreenSize kSizes[] = {{540, 960}, {1080, 2340}};

TEST(ShopScreensTest, TheShopAndTheSettingsRenderOnPhoneAndTallScreens) {
    for (const char* lang : {"en", "fr"}) {
        // The language is part of the setup, so each one needs its own game. Debug is on so that
        // the settings pictures include the debug area.
        GameHarness game(DesktopSetup(lang, true));
        const std::string dir = ScreensDir(game);
        game.Game().gameController->OpenBoutique();
        game.RunFrames(60);
        for (const ScreenSize& s : kSizes) {
            const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
            EXPECT_TRUE(game.Screenshot(dir + "/shop_" + lang + "_" + size + ".png", s.width, s.height));
        }
        // The shop is switched off by hand so that it stays out of the settings pictures.
        game.Game().shopView->SetActive(false);
        game.Game().gameController->OpenSetting();
        game.RunFrames(60);
        for (const ScreenSize& s : kSizes) {
            const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
            EXPECT_TRUE(game.Screenshot(dir + "/settings_debug_" + lang + "_" + size + ".png", s.width, s.height));
        }
    }
}

// The whole way through the desktop stand-ins: the confirm sheet pays the
// pack, the sponsor break pays the video, each once.
TEST(ShopScreensTest, AHeadlessRunBuysAPackAndWatchesTheStoreVideo) {
    GameHarness game(DesktopSetup("en"));
    const std::string dir = ScreensDir(game);
    StoreManager& store = *game.Game().storeManager;
    game.Game().gameController->OpenBoutique();
    ASSERT_TRUE(game.RunUntil([&] { return game.FindByText("€ 2.99") != nullptr; }, 60));

    game.RunFrames(10);  // the grid lays the cards out
    game.Tap(game.Game().shopView->Find("zorvic.coins.medium"));
    game.RunFrames(30);
    EXPECT_TRUE(game.Screenshot(dir + "/shop_sheet_en.png"));
    // Looked up from the scene's canvas, not the shop view, so it is found wherever the sheet
    // hangs.
    engine::GameObject* buy = game.Scene().Canvas()->Find("BuyButton");
    ASSERT_NE(buy, nullptr);
    game.Tap(buy);
    game.RunFrames(5);
    // 200 pieces at the start plus 1000 from the pack.
    EXPECT_EQ(store.Pieces(), 1200);
    EXPECT_EQ(store.Indice(), 3);

    game.Tap(store._Video->gameObject());
    game.RunFrames(30);
    EXPECT_TRUE(game.Screenshot(dir + "/shop_video_en.png"));
    // No reward is granted by hand here: the sponsor break has to run out by itself, then the
    // offer has to leave, all within 1200 frames.
    ASSERT_TRUE(game.RunUntil([&] { return !store._Video->IsShown(); }, 1200));
    EXPECT_EQ(store.Pieces(), 1300);
    // Leaves time for a second payout, which would show as more than 1300.
    game.RunFrames(120);
    EXPECT_EQ(store.Pieces(), 1300);
    EXPECT_EQ(store.Indice(), 3);
    EXPECT_TRUE(game.Screenshot(dir + "/shop_after_en.png"));
}

}  // namespace
}  // namespace zorvic::test
