#include <gtest/gtest.h>

#include "engine/platform/PreferenceStore.h"
#include "game/presentation/PopupManager.h"
#include "harness/GameHarness.h"

namespace zorvic::test {
namespace {

bool Shows(GameHarness& game, const std::string& start) {
    for (const std::string& text : game.VisibleTexts())
        if (text.rfind(start, 0) == 0) return true;
    return false;
}

// A store that can no longer write a file says so on screen, once.
TEST(PlayerNoticesTest, ProgressThatCannotBeSavedIsToldToThePlayer) {
    GameHarness game(GameHarness::Setup::Stored({{"ZORVIC", 0}, {"CurrentLevelIndex", 5}}));
    game.RunFrames(30);
    EXPECT_FALSE(Shows(game, "Your progress cannot be saved"));
    engine::PreferenceStore::Open(game.DataDir() + "/absent-folder/prefs.sqlite");
    ASSERT_TRUE(engine::PreferenceStore::Instance().CannotSave());
    game.RunFrames(30);
    EXPECT_TRUE(Shows(game, "Your progress cannot be saved"));
    PopupManager::Instance()->Close();
    game.RunFrames(30);
    EXPECT_FALSE(Shows(game, "Your progress cannot be saved"));
}

// A language the levels are not written in plays them in English, and says so.
TEST(PlayerNoticesTest, ADeviceLanguageWithoutLevelsPlaysEnglishAndSaysSo) {
    GameHarness::Setup setup = GameHarness::Setup::Stored({{"ZORVIC", 0}, {"CurrentLevelIndex", 1}});
    setup.lang = "nl";
    GameHarness game(setup);
    game.RunFrames(60);
    EXPECT_EQ(game.ViewName(), "GamePlay");
    EXPECT_TRUE(Shows(game, "The levels are not available in your language yet"));
    EXPECT_TRUE(Shows(game, "OK"));
}

}  // namespace
}  // namespace zorvic::test
