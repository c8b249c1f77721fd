#include <gtest/gtest.h>

#include "engine/platform/Shell.h"
#include "game/home/WinSoloView.h"
#include "game/presentation/AlertManager.h"
#include "game/presentation/PopupManager.h"
#include "game/root/GameController.h"
#include "harness/GameHarness.h"

namespace zorvic::test {
namespace {

class BackKeyTest : public ::testing::Test {
protected:
    void Back() {
        game.Boot().Input().Back();
        game.RunFrames(2);
    }
    bool AlertShown() {
        const AlertManager* alert = game.Game().popups->Alert();
        return game.Game().popups->ISActif() && alert->gameObject()->activeInHierarchy();
    }

    GameHarness game{GameHarness::Setup::Stored({{"ZORVIC", 0}, {"CurrentLevelIndex", 5}})};
    GameController& controller = *game.Game().gameController;
};

TEST_F(BackKeyTest, GoesBackOneViewAtATime) {
    const struct {
        void (*open)(GameController&);
        const char* from;
        const char* to;
    } cases[] = {
        {[](GameController& c) { c.OpenSoloHome(false); }, "SoloHome", "Home"},
        {[](GameController& c) { c.LaunchGame(); }, "GamePlay", "SoloHome"},
        {[](GameController& c) { c.OpenWinSoloView(10); }, "WinSolo", "SoloHome"},
        {[](GameController& c) {
             c.OpenSoloHome(false);
             c.OpenBoutique();
         },
         "Shop", "SoloHome"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        c.open(controller);
        game.RunFrames(30);
        ASSERT_EQ(game.ViewName(), c.from);
        Back();
        EXPECT_EQ(game.ViewName(), c.to);
    }
}

TEST_F(BackKeyTest, ClosesThePopupFirstAndAsksBeforeLeavingFromHome) {
    controller.OpenHome();
    game.Game().popups->OpenBonusVideo();
    game.RunFrames(2);
    Back();
    EXPECT_FALSE(game.Game().popups->ISActif());
    EXPECT_EQ(game.ViewName(), "Home");

    // On the home screen: a question, which back (its cancel) closes again.
    Back();
    ASSERT_TRUE(AlertShown());
    Back();
    EXPECT_FALSE(AlertShown());
    EXPECT_FALSE(engine::Shell::QuitRequested());

    Back();
    ASSERT_TRUE(AlertShown());
    game.Tap(game.Game().popups->Alert()->_confirmeButton->gameObject());
    game.RunFrames(2);
    EXPECT_TRUE(engine::Shell::QuitRequested());
    engine::Shell::ClearQuit();
}

}  // namespace
}  // namespace zorvic::test
