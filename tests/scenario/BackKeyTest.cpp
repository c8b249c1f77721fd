/*
 * Presses the back key in a running game and checks what it dismisses: a view, a popup, an ad or
 * the review prompt, while a tutorial step that waits for its tap stays. Tests open something
 * through the controller or the popup manager, run frames until it has settled, press the key, run
 * frames again, then read the view name, the popup state or the canvas layers. The fixtures boot a
 * stored player at level index 5; the tutorial tests boot a new player instead.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Shell.h"
#include "game/home/WinSoloView.h"
#include "game/presentation/AlertManager.h"
#include "game/presentation/PopupManager.h"
#include "game/services/AdsManagerAbstract.h"
#include "game/root/GameController.h"
#include "game/root/SettingsManagers.h"
#include "game/tutorial/TutorialManager.h"
#include "harness/GameHarness.h"

namespace zorvic::test {
namespace {

class BackKeyTest : public ::testing::Test {
protected:
    void Back() {
        game.Boot().Input().Back();
        game.RunFrames(2);
    }
    // Both halves count: the popup layer may be active for another popup, such as the bonus video,
    // while the alert itself is hidden.
    bool AlertShown() {
        const AlertManager* alert = game.Game().popups->Alert();
        return game.Game().popups->ISActif() && alert->gameObject()->activeInHierarchy();
    }

    GameHarness game{GameHarness::Setup::Stored({{"ZORVIC", 0}, {"CurrentLevelIndex", 5}})};
    // Must stay below game: members are initialised in declaration order, and this reference is
    // taken from the booted game.
    GameController& controller = *game.Game().gameController;
};

TEST_F(BackKeyTest, GoesBackOneViewAtATime) {
    const struct {
        // A plain function pointer is enough because the lambdas below capture nothing.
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
    // The cases share one game with no reset, so each starts where the previous back landed: Home,
    // then SoloHome twice. The shop case opens SoloHome itself, so its way back does not depend on
    // the case before it.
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

    // The cancelled question can be asked again; this time its confirm button is tapped, and only
    // that requests the quit.
    Back();
    ASSERT_TRUE(AlertShown());
    game.Tap(game.Game().popups->Alert()->_confirmeButton->gameObject());
    game.RunFrames(2);
    EXPECT_TRUE(engine::Shell::QuitRequested());
    // The request is held by Shell, not by this harness, so it is cleared before another test can
    // read it.
    engine::Shell::ClearQuit();
}

// The layers that cover the game, each tried with the back key.
class BackOverLayersTest : public ::testing::Test {
protected:
    static GameHarness::Setup Desktop() {
        GameHarness::Setup setup = GameHarness::Setup::Stored({{"ZORVIC", 0}, {"CurrentLevelIndex", 5}});
        setup.desktopSdks = true;
        return setup;
    }
    // Searches the direct children of the canvas only, and gives null when none has the name.
    engine::GameObject* Layer(const std::string& name) {
        engine::GameObject* canvas = game.Scene().Canvas();
        for (size_t i = 0; i < canvas->ChildCount(); ++i)
            if (canvas->Child(i)->name() == name) return canvas->Child(i);
        return nullptr;
    }
    // A layer that does not exist counts as hidden, so a check for false passes whether the layer
    // was removed or only deactivated.
    bool LayerShown(const std::string& name) {
        engine::GameObject* layer = Layer(name);
        return layer && layer->activeInHierarchy();
    }
    void Back() {
        game.Boot().Input().Back();
        game.RunFrames(2);
    }

    GameHarness game{Desktop()};
    GameController& controller = *game.Game().gameController;
};

TEST_F(BackOverLayersTest, AnInterstitialClosesAsItsXDoesOnceTheXShowsAndItsFollowUpRunsOnce) {
    controller.OpenSoloHome(false);
    game.RunFrames(30);
    int followUps = 0;
    controller.AdsManager()->ShowInterstitial([&] { ++followUps; });
    game.RunFrames(2);
    ASSERT_TRUE(LayerShown("AdOverlay"));
    // Before its X shows the ad cannot be left: the key waits and nothing behind moves.
    Back();
    EXPECT_TRUE(LayerShown("AdOverlay"));
    EXPECT_EQ(game.ViewName(), "SoloHome");
    EXPECT_EQ(followUps, 0);
    game.RunFrames(70);
    Back();
    EXPECT_FALSE(LayerShown("AdOverlay"));
    EXPECT_EQ(game.ViewName(), "SoloHome");
    EXPECT_FALSE(game.Game().popups->ISActif());
    // With the ad gone the same key reaches the view behind it. The extra frames give a follow-up
    // that is wrongly run twice the time to show in the count.
    Back();
    game.RunFrames(5);
    EXPECT_EQ(followUps, 1);
    EXPECT_EQ(game.ViewName(), "Home");
}

TEST_F(BackOverLayersTest, TheReviewPromptAnswersLaterAndTheSettingsUnderItStayOpen) {
    controller.OpenSetting();
    game.RunFrames(5);
    controller.LaunchReviewFlow();
    game.RunFrames(3);
    ASSERT_TRUE(LayerShown("ReviewPrompt"));
    SettingsManagers& settings = *controller.SettingsManagers();
    ASSERT_TRUE(settings._View->activeInHierarchy());
    Back();
    EXPECT_FALSE(LayerShown("ReviewPrompt"));
    EXPECT_TRUE(settings._View->activeInHierarchy());
    // Back counts as "later", so the review is not stored as done.
    EXPECT_EQ(engine::PreferenceStore::Instance().GetInt("REVIEWDONE"), 0);
    Back();
    EXPECT_FALSE(settings._View->activeInHierarchy());
}

TEST(BackOverTutorialTest, ATutorialStepWaitingForItsTapStaysAndTheGameUnderItDoesNotMove) {
    GameHarness game;  // a new player: level 0 opens with the first-tile step
    TutorialManager& tutorial = *game.Game().popups->Tutorial();
    ASSERT_TRUE(game.RunUntil([&] { return tutorial.IsOpen() && tutorial.ExpectedTap(); }));
    ASSERT_EQ(game.ViewName(), "GamePlay");
    game.Boot().Input().Back();
    game.RunFrames(5);
    EXPECT_TRUE(tutorial.IsOpen());
    EXPECT_TRUE(game.Game().popups->ISActif());
    EXPECT_EQ(game.ViewName(), "GamePlay");
}

TEST(BackOverTutorialTest, AnAlertRaisedOverATutorialStepDrawsOnTopAndClosesFirstLeavingTheStep) {
    GameHarness game;
    TutorialManager& tutorial = *game.Game().popups->Tutorial();
    ASSERT_TRUE(game.RunUntil([&] { return tutorial.IsOpen() && tutorial.ExpectedTap(); }));
    AlertManager& alert = *game.Game().popups->Alert();
    bool cancelled = false;
    // The confirm callback is left empty; only the cancel callback sets the flag, which proves
    // that back takes the cancel path.
    alert.Alert("Leave?", "Yes", {}, "No", "", [&] { cancelled = true; });
    game.RunFrames(2);
    EXPECT_GT(alert.gameObject()->SiblingIndex(), tutorial._root->SiblingIndex());
    game.Boot().Input().Back();
    game.RunFrames(2);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(alert.gameObject()->activeInHierarchy());
    EXPECT_TRUE(tutorial.IsOpen());
    EXPECT_TRUE(game.Game().popups->ISActif());
    EXPECT_EQ(game.ViewName(), "GamePlay");
}

}  // namespace
}  // namespace zorvic::test
