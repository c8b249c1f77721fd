/*
 * Covers the tutorial in two parts. The static choosers of GamePlayController are checked with
 * tables: which step a level start or a wrong tile calls for. TutorialTest then opens real steps
 * over a popup manager and a bar of buttons, presses what ExpectedTap returns, and checks that the
 * popup closes, the button's action runs the right number of times and the flags are set. Presses
 * invoke onClick directly, so frames are run only where a step needs time to pass.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GameTestScene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GamePlayController.h"
#include "game/presentation/PopupManager.h"
#include "game/scene/TutorialViewBuilder.h"
#include "game/common/PreferenceKeys.h"
#include "game/tutorial/TutorialManager.h"

namespace zorvic {
namespace {

using engine::GameObject;

// One row of the level start table; a firstLevelToAppearTrash of -1 stands for no trash level yet.
struct LevelStartCase {
    int levelIndex;
    int firstLevelToAppearTrash;
    LevelTutorialStep step;
};

TEST(TutorialLevelStart, AtMostOneStepInTheFixedOrder) {
    const SoloModeSetting solo;  // life 1, paid clue 2, video clue 3, magnifier 7
    // Where two steps claim a level, the order decides: at level 1 Lives wins over Trash, at level
    // 7 Trash wins over Magnifier. The trash step needs an exact match, so level 13 with trash
    // level 12 gives None.
    const LevelStartCase cases[] = {
        {0, -1, LevelTutorialStep::FirstTile}, {0, 0, LevelTutorialStep::FirstTile},
        {1, -1, LevelTutorialStep::Lives},     {1, 1, LevelTutorialStep::Lives},
        {2, -1, LevelTutorialStep::Clue},      {2, 2, LevelTutorialStep::Clue},
        {3, -1, LevelTutorialStep::ClueVideo}, {3, 3, LevelTutorialStep::ClueVideo},
        {4, -1, LevelTutorialStep::None},      {5, 5, LevelTutorialStep::Trash},
        {7, -1, LevelTutorialStep::Magnifier}, {7, 7, LevelTutorialStep::Trash},
        {7, 12, LevelTutorialStep::Magnifier}, {12, -1, LevelTutorialStep::None},
        {12, 12, LevelTutorialStep::Trash},    {13, 12, LevelTutorialStep::None},
    };
    for (const LevelStartCase& c : cases)
        EXPECT_EQ(GamePlayController::LevelStartStep(c.levelIndex, solo, c.firstLevelToAppearTrash), c.step)
            << "level " << c.levelIndex << ", trash level " << c.firstLevelToAppearTrash;
}

// One row of the wrong tile table: the level, the lives left and which of the two warnings were
// already shown.
struct WrongTileCase {
    int levelIndex;
    int currentLife;
    bool wrongTileShown;
    bool noMoreLifeShown;
    WrongTileStep step;
};

TEST(TutorialWrongTile, FromTheLivesLevelOnAndWrongTileBeforeLastLife) {
    const SoloModeSetting solo;
    // The wrong tile warning comes first even when a single life is left. The last life warning
    // needs that first one shown and exactly one life, so two lives give None. Once both were
    // shown, nothing more comes.
    const WrongTileCase cases[] = {
        {0, 3, false, false, WrongTileStep::None},      // below the lives level
        {0, 1, true, false, WrongTileStep::None},
        {1, 3, false, false, WrongTileStep::WrongTile},
        {1, 1, false, false, WrongTileStep::WrongTile},  // one life left, never warned yet
        {1, 1, true, false, WrongTileStep::NoMoreLife},
        {6, 1, true, false, WrongTileStep::NoMoreLife},
        {1, 2, true, false, WrongTileStep::None},
        {1, 1, true, true, WrongTileStep::None},
    };
    for (const WrongTileCase& c : cases)
        EXPECT_EQ(GamePlayController::WrongTileStepFor(c.levelIndex, solo, c.currentLife, c.wrongTileShown,
                                                       c.noMoreLifeShown),
                  c.step)
            << "level " << c.levelIndex << ", life " << c.currentLife;
}

class TutorialTest : public ::testing::Test {
protected:
    // The popup manager is built first because the tutorial views are built on it. The bar stands
    // in for the game's own controls, and the frame lets the new objects settle before a test uses
    // them.
    TutorialTest() {
        popups = PopupManager::Build(world.scene->Canvas());
        tuto = TutorialViewBuilder::Build(*popups);
        bar = world.scene->Canvas()->CreateChild("Bar");
        bar->Transform().SetSize(1000, 200);
        bar->Transform().SetLocalPosition({0, -800, 0});
        world.Frames(1);
    }

    // The button keeps a reference to taps, so the counter must live as long as the button can be
    // clicked.
    engine::Button* RealButton(const std::string& name, float x, int& taps) {
        GameObject* go = bar->CreateChild(name);
        go->Transform().SetSize(180, 180);
        go->Transform().SetLocalPosition({x, 0, 0});
        go->AddComponent<engine::Image>();
        auto* button = go->AddComponent<engine::Button>();
        button->onClick += [&taps] { ++taps; };
        return button;
    }
    // Returns void because ASSERT needs that. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    static void Press(GameObject* go) {
        ASSERT_NE(go, nullptr);
        auto* button = go->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        button->onClick.Invoke();
    }

    test::GameTestScene world;
    PopupManager* popups = nullptr;
    TutorialManager* tuto = nullptr;
    GameObject* bar = nullptr;
};

TEST_F(TutorialTest, FreshInstallFlagsReadAsTheirDefaults) {
    EXPECT_FALSE(TutorialManager::HasAlreadyShowWrongTile());
    EXPECT_FALSE(TutorialManager::HasAlreadyShowNoMoreLife());
    EXPECT_FALSE(TutorialManager::HasAlreadyShowTournamentEntry());
    EXPECT_FALSE(TutorialManager::HasAlreadyShowBonusVideo());
    EXPECT_FALSE(TutorialManager::HasAlreadyPlayCreateAccountTuto());
    // This flag reads the other way round: true means that no tournament has been played yet.
    EXPECT_TRUE(TutorialManager::FirstTimePlayingTournament());
    // The same -1 that the level start table uses for no trash level.
    EXPECT_EQ(TutorialManager::FirstLevelToAppearTrash(), -1);
    EXPECT_FALSE(tuto->GameGoalDone());
}

TEST_F(TutorialTest, TrashActionRunsTwoTenthsOfASecondAfterTheCopyIsTapped) {
    int taps = 0;
    engine::Button* trash = RealButton("Trash", 300, taps);
    tuto->ActivateTrash(trash);
    EXPECT_TRUE(popups->ISActif());
    EXPECT_TRUE(tuto->_trash.page1->activeInHierarchy());
    EXPECT_FALSE(tuto->_trash.page2->activeInHierarchy());
    // The arrow points at the button, across only.
    EXPECT_NEAR(tuto->_trash.arrow->Transform().Position().x, trash->transform().Position().x, 0.5f);

    // ExpectedTap names the object the player has to press now: first the got-it button of page
    // one, then the copy on page two.
    GameObject* gotIt = tuto->ExpectedTap();
    ASSERT_EQ(gotIt, tuto->_trash.gotIt->gameObject());
    Press(gotIt);
    EXPECT_FALSE(tuto->_trash.page1->activeInHierarchy());
    EXPECT_FALSE(gotIt->activeInHierarchy());
    EXPECT_TRUE(tuto->_trash.page2->activeInHierarchy());

    GameObject* copy = tuto->ExpectedTap();
    ASSERT_NE(copy, nullptr);
    // The step must offer a copy of the button and not the button itself.
    ASSERT_NE(copy, trash->gameObject());
    Press(copy);
    Press(copy);  // a second tap does not run it twice
    world.Frames(11);  // 0.183 s
    // The press has closed nothing and run nothing yet: the action and the closing both wait for
    // the 0.2 s to pass.
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(popups->ISActif());
    world.Frames(2);  // 0.217 s
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(popups->ISActif());
    EXPECT_FALSE(tuto->IsOpen());
    // The copy is looked for one frame after the step closes, when it must be gone from the step's
    // root.
    world.Frames(1);
    EXPECT_EQ(tuto->_trash.root->Find("TrashCopy"), nullptr);
}

TEST_F(TutorialTest, ACopyFollowsItsControlWhenTheScreenTurnsAndOnlyThen) {
    int taps = 0;
    engine::Button* trash = RealButton("Trash", 300, taps);
    tuto->ActivateTrash(trash);
    Press(tuto->ExpectedTap());  // on to the page with the copy
    GameObject* copy = tuto->ExpectedTap();
    ASSERT_NE(copy, nullptr);
    const auto at = [](const GameObject* go) { return go->Transform().Position(); };
    EXPECT_NEAR(at(copy).x, at(trash->gameObject()).x, 0.5f);

    // The control moves by itself (an animation): its copy stays where the step showed it.
    trash->transform().SetLocalPosition({100, 0, 0});
    world.Frames(3);
    // The control went from 300 to 100 while the copy stayed at 300, hence the difference of 200.
    EXPECT_NEAR(at(copy).x - at(trash->gameObject()).x, 200, 0.5f);

    // The phone turns: the layout places the control anew, and the copy goes with it.
    engine::Screen::Set(1920, 1080, {0, 0, 1920, 1080});
    world.Frames(1);
    // The control moves a frame after the size changed, as a layout may do, and the copy must
    // still catch up on the next frame.
    trash->transform().SetLocalPosition({-250, 40, 0});
    world.Frames(1);
    EXPECT_NEAR(at(copy).x, at(trash->gameObject()).x, 0.5f);
    EXPECT_NEAR(at(copy).y, at(trash->gameObject()).y, 0.5f);
    // The screen size is global, so portrait is put back for the tests that follow.
    engine::Screen::Set(1080, 1920, {0, 0, 1080, 1920});
}

TEST_F(TutorialTest, VideoClueMessageEmbedsItsIconAndTheCopyActsLikeTheButton) {
    int taps = 0;
    engine::Button* video = RealButton("ClueVideo", -100, taps);
    tuto->ActivateClueVideo(video);
    // The sprite name comes from the tutorial's own field, so the test holds when that name
    // changes.
    const std::string icon = "<sprite=\"" + tuto->_NameSpriteClueVideo + "\" index=0>";
    EXPECT_NE(tuto->_clueVideo.text->text().find(icon), std::string::npos) << tuto->_clueVideo.text->text();
    Press(tuto->ExpectedTap());
    // No frame has run since the press: unlike the trash step, this one acts and closes at once.
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(popups->ISActif());

    // The got-it button ends it without the video.
    tuto->ActivateClueVideo(video);
    // Closing by got-it leaves the tap count at 1, so the video's action did not run.
    Press(tuto->_clueVideo.gotIt->gameObject());
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(popups->ISActif());
}

TEST_F(TutorialTest, OnceOnlyStepsSetTheirFlagWhenTheyOpen) {
    GameObject* heart = world.scene->Canvas()->CreateChild("Heart");
    // This step has no object to point at here and must open without one.
    tuto->ActivateWrongTile(nullptr);
    // Checked before the press: the flag is set on opening, so a step cut short still counts as
    // shown.
    EXPECT_TRUE(TutorialManager::HasAlreadyShowWrongTile());
    EXPECT_EQ(tuto->_wrongTile.text->text(),
              "<uppercase><b><color=\"red\">Wrong tile!</color></b></uppercase>\n<size=80%>"
              "This tile doesn't continue any answer. It goes back and you lose a life.");
    Press(tuto->ExpectedTap());
    EXPECT_FALSE(popups->ISActif());

    tuto->ActivateNoMoreLife(heart);
    EXPECT_TRUE(TutorialManager::HasAlreadyShowNoMoreLife());
    Press(tuto->ExpectedTap());
    EXPECT_FALSE(popups->ISActif());
}

TEST_F(TutorialTest, GameGoalColoursTheAnswerOnItsOwnLineOncePerRun) {
    tuto->ActivateGameGoal("SUN", {1, 0, 0, 1});
    EXPECT_TRUE(tuto->GameGoalDone());
    // The red colour passed in, (1, 0, 0, 1), becomes ff0000 in the text; alpha is left out.
    EXPECT_EQ(tuto->_TextGeneral->text(), "Well done! Now finish the answer:\n<color=#ff0000>SUN</color>");
    // The done mark is kept out of the preferences.
    EXPECT_FALSE(Prefs::Has("TUTORIAL_GAMEGOAL"));
    Press(tuto->ExpectedTap());
    EXPECT_FALSE(popups->ISActif());
}

TEST_F(TutorialTest, BonusVideoMovesTheRealButtonAndPutsItBackWhenItFades) {
    int taps = 0;
    engine::Button* button = RealButton("Bonus", 0, taps);
    auto* group = button->gameObject()->AddComponent<engine::CanvasGroup>();
    // A button that is still fading in: the step has to bring it to full alpha, or it would take
    // it for one being hidden.
    group->alpha = 0.4f;
    tuto->ActivateBonusVideo(button->gameObject());
    EXPECT_TRUE(TutorialManager::HasAlreadyShowBonusVideo());
    // This step lifts the real button into its own root instead of making a copy.
    EXPECT_EQ(button->gameObject()->Parent(), tuto->_bonusVideo.root);
    EXPECT_EQ(group->alpha, 1.0f);
    world.Frames(3);
    // Three frames at full alpha must not close the step.
    EXPECT_TRUE(popups->ISActif());
    group->alpha = 0.9f;  // the win view starts to hide it
    // An alpha of 0.9 is already below full, which ends the step and returns the button to the
    // bar.
    world.Frames(2);
    EXPECT_FALSE(popups->ISActif());
    EXPECT_EQ(button->gameObject()->Parent(), bar);

    // Its own tap keeps its action and ends the step too.
    group->alpha = 1;
    // Opens again although its flag is set: the method itself does not refuse a second showing.
    tuto->ActivateBonusVideo(button->gameObject());
    button->onClick.Invoke();
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(popups->ISActif());
    EXPECT_EQ(button->gameObject()->Parent(), bar);
    // After the step, one click still adds exactly one tap, so the button's own action was neither
    // lost nor doubled.
    button->onClick.Invoke();
    EXPECT_EQ(taps, 2);
}

}  // namespace
}  // namespace zorvic
