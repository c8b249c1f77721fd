/*
 * Plays solo levels tap by tap and checks both what the player sees and what the game counts:
 * lives, hearts, the answer row, dots, reward and the hand-over to the win view. The first fixture
 * builds a level from an index, lives and cut answers; its tests tap tiles by text and read the
 * result from the same world. Where an animation decides the moment, they run frames until a
 * condition holds. The second fixture plays the level that the game starts by itself, taking the
 * tiles from the rules' own cut words.
 */
#include <gtest/gtest.h>

#include "game/content/LevelManager.h"
#include "game/gameplay/AnswerArea.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/Tuile.h"
#include "game/gameplay/GameplayWorld.h"
#include "game/scene/GameScene.h"
#include "harness/GameHarness.h"

namespace zorvic::test {
namespace {

// Answers cut by their authors, so every test knows its tiles.
const std::vector<std::string> kSunMoon = {"SU ,N", "MO ,ON"};

class SoloPlayTest : public ::testing::Test {
protected:
    // " ,"  separates the tiles of an answer, so the default list gives SU, N, MO and ON. The
    // index matters beyond naming the level: the hearts are hidden at 0 and shown at 1.
    bool Start(int levelIndex, int lives = 2, std::vector<std::string> answers = kSunMoon) {
        return world.Start(Level(levelIndex, lives), List(std::move(answers), "Sky"));
    }
    // Tests that follow a tile into the answer row take its pointer before the tap; a later lookup
    // then proves that the same object is back in the grid.
    Tuile* Grid(const std::string& text) const { return world.game->FindTuileInGrid(text); }

    GameplayWorld world;
};

// Both answers begin with another tile (SU or MO), so N and ON are wrong while the row is empty.
// Two lives go 2, 1, 0 and play is still open at 0; the third wrong tap makes the count -1 and
// brings the popup.
TEST_F(SoloPlayTest, WrongTilesCountDownTheLivesAndTheNextOneEndsTheGame) {
    ASSERT_TRUE(Start(1));
    EXPECT_EQ(world.LifeText(), "2");
    EXPECT_TRUE(world.HeartShown());

    ASSERT_TRUE(world.TapTile("N"));
    EXPECT_EQ(world.LifeText(), "1");
    EXPECT_TRUE(world.HeartShown());
    // The wrong tile swung back to its grid place with the theme colour.
    Tuile* n = Grid("N");
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(world.game->ChoosenTuiles().empty());
    EXPECT_TRUE(world.game->WordGame()->CurrentWordAnswer().empty());
    EXPECT_EQ(n->gameObject()->Parent(), n->Container);
    EXPECT_EQ(n->Backgrounds().front()->color, world.controller->ColorTheme());

    ASSERT_TRUE(world.TapTile("ON"));
    EXPECT_EQ(world.LifeText(), "0");
    EXPECT_FALSE(world.HeartShown());
    EXPECT_TRUE(world.EmptyHeartShown());
    EXPECT_FALSE(world.Popup().IsShown());

    // The tap's own result is not asserted; the popup shows that it counted.
    world.TapTile("N");
    ASSERT_TRUE(world.FramesUntil([&] { return world.Popup().IsShown(); }));
    EXPECT_EQ(world.game->CountLife(), -1);
}

// The heart text is the sum of stock and level lives: 3 + 2 = 5 at the start. Wrong taps empty the
// stock first (2 + 2, 1 + 2, 0 + 2), and only then does the level's own count fall to 1.
TEST_F(SoloPlayTest, StockLivesAreUsedFirst) {
    world.store->AddOrUseLife(3);
    ASSERT_TRUE(Start(1));
    const struct {
        const char* shown;
        int stock;
        int game;
    } steps[] = {{"4", 2, 2}, {"3", 1, 2}, {"2", 0, 2}, {"1", 0, 1}};
    EXPECT_EQ(world.LifeText(), "5");
    for (const auto& step : steps) {
        // The same tile can be tapped on each pass because a wrong tile returns to the grid.
        ASSERT_TRUE(world.TapTile("N"));
        EXPECT_EQ(world.LifeText(), step.shown);
        EXPECT_EQ(world.store->Life(), step.stock);
        EXPECT_EQ(world.game->CountLife(), step.game);
    }
}

TEST_F(SoloPlayTest, LivesAreCountedWhereTheHeartsAreHidden) {
    ASSERT_TRUE(Start(0));
    EXPECT_FALSE(world.HeartShown());
    EXPECT_FALSE(world.EmptyHeartShown());
    ASSERT_TRUE(world.TapTile("ON"));
    EXPECT_EQ(world.game->CountLife(), 1);
    EXPECT_FALSE(world.HeartShown());
}

TEST_F(SoloPlayTest, OnlyTheLastRowTileGoesBack) {
    // The three-tile answer leaves PA and RI as a correct but unfinished word, so both stay in the
    // row.
    ASSERT_TRUE(Start(1, 2, {"PA ,RI ,S", "MO ,ON"}));
    Tuile* pa = Grid("PA");
    Tuile* ri = Grid("RI");
    ASSERT_TRUE(world.TapTile("PA"));
    ASSERT_TRUE(world.TapTile("RI"));
    ASSERT_EQ(world.game->ChoosenTuiles(), (std::vector<Tuile*>{pa, ri}));
    EXPECT_EQ(ri->Backgrounds().front()->color, world.game->gameObject()->GetComponent<AnswerArea>()->Setting().CorectAnswerColor);

    // PA is not the last tile of the row, so this tap must leave both tiles in place.
    ASSERT_TRUE(world.TapObject(pa->gameObject()));
    EXPECT_EQ(world.game->ChoosenTuiles().size(), 2u);

    ASSERT_TRUE(world.TapObject(ri->gameObject()));
    EXPECT_EQ(world.game->ChoosenTuiles(), (std::vector<Tuile*>{pa}));
    EXPECT_EQ(world.game->WordGame()->CurrentWordAnswer(), (std::vector<std::string>{"PA"}));
    EXPECT_EQ(Grid("RI"), ri);
    EXPECT_EQ(ri->gameObject()->Parent(), ri->Container);
    EXPECT_EQ(ri->Backgrounds().front()->color, world.controller->ColorTheme());
    // Taking back a right tile costs no life.
    EXPECT_EQ(world.LifeText(), "2");
}

TEST_F(SoloPlayTest, FoundAnswerLightsItsDotAndItsTilesLeaveThePlay) {
    ASSERT_TRUE(Start(1));
    Tuile* su = Grid("SU");
    ASSERT_TRUE(world.TapTile("SU"));
    ASSERT_TRUE(world.TapTile("N"));
    ASSERT_TRUE(world.FramesUntil([&] { return world.game->Dots()[0]->color.a == 1; }));
    EXPECT_EQ(world.game->CountWordComplete(), 1);
    // The dot of the answer still to be found keeps its faint white, alpha 0.2.
    EXPECT_EQ(world.game->Dots()[1]->color, (engine::Color{1, 1, 1, 0.2f}));
    world.Frames(60);
    EXPECT_LE(su->OpacityGroup()->alpha, 0.01f);
    EXPECT_EQ(world.game->_Title->color.a, 1);
    // A found tile, faded in the row, takes no tap.
    ASSERT_TRUE(world.TapObject(su->gameObject()));
    EXPECT_TRUE(world.game->ChoosenTuiles().empty());
    EXPECT_EQ(world.game->CountLife(), 2);
}

TEST_F(SoloPlayTest, LastAnswerHandsOverToTheWinViewAfterItsAnimationAndTheFade) {
    ASSERT_TRUE(Start(4));
    const int coins = world.store->Pieces();
    ASSERT_TRUE(world.TapTile("SU"));
    ASSERT_TRUE(world.TapTile("N"));
    // Waiting for the title's full alpha keeps the first answer's animation out of the frames
    // counted below.
    ASSERT_TRUE(world.FramesUntil([&] { return world.Idle() && world.game->_Title->color.a == 1; }));
    ASSERT_TRUE(world.TapTile("MO"));
    world.input.Tap(Grid("ON")->gameObject());

    int frames = 0;
    float lowestAlpha = 1;
    ASSERT_TRUE(world.FramesUntil(
        [&] {
            ++frames;
            // The alpha is sampled only while the view is shown, so the low value must come from a
            // visible fade and not from the hidden state.
            if (world.game->IsShown()) lowestAlpha = std::min(lowestAlpha, world.game->_ViewGroup->alpha);
            return world.win->IsShown();
        },
        600));
    // Swings (4 x 0.2 s), moves and fades, then 0.4 s of view fade: well over a second.
    EXPECT_GT(frames, 80);
    EXPECT_LT(lowestAlpha, 0.2f);
    EXPECT_FALSE(world.game->IsShown());
    EXPECT_EQ(world.win->Reward(), 10);
    // The coins may arrive after the win view appears, so they are waited for.
    EXPECT_TRUE(world.FramesUntil([&] { return world.store->Pieces() == coins + 10; }));
    EXPECT_EQ(world.levels->CurrentLevelIndex(), 5);
}

// Each case starts with two lives and makes one tap. SU is normally right and N wrong, so the
// expected numbers show what the switch changed: a right SU that costs a life, or a single error
// that ends the game with one life left.
TEST_F(SoloPlayTest, DebugSwitchesBendTheRulesOnlyInDebug) {
    struct Case {
        const char* name;
        bool GamePlayController::*flag;
        bool debug;
        const char* tap;
        int lives;
        int found;
        bool gameOver;
    };
    const Case cases[] = {
        {"every tile wrong", &GamePlayController::NextTuileISWrong, true, "SU", 1, 0, false},
        {"every right tile completes", &GamePlayController::DebugIsLastRigth, true, "SU", 2, 1, false},
        {"first error ends", &GamePlayController::DebugIsLastError, true, "N", 1, 0, true},
        {"switch ignored outside debug", &GamePlayController::NextTuileISWrong, false, "SU", 2, 0, false},
    };
    for (const Case& c : cases) {
        world.game->_Debug = c.debug;
        world.game->*c.flag = true;
        ASSERT_TRUE(Start(1)) << c.name;
        ASSERT_TRUE(world.TapTile(c.tap)) << c.name;
        // The result is ignored because cases without a game over are meant to run through all 120
        // frames; the next check tells the two outcomes apart.
        world.FramesUntil([&] { return world.Popup().IsShown(); }, 120);
        EXPECT_EQ(world.Popup().IsShown(), c.gameOver) << c.name;
        EXPECT_EQ(world.game->CountLife(), c.lives) << c.name;
        EXPECT_EQ(world.game->CountWordComplete(), c.found) << c.name;
        // All cases share one world, so a switch left on would bend the next case too.
        world.game->*c.flag = false;
    }
    // Never ending: lives run below zero and play goes on.
    world.game->_Debug = true;
    world.game->DebugForceToContinue = true;
    // Starting from 0, the first error gives -1, which ends a normal game; the second can only
    // count, down to -2, if play went on.
    ASSERT_TRUE(Start(1, 0));
    ASSERT_TRUE(world.TapTile("N"));
    ASSERT_TRUE(world.TapTile("N"));
    world.Seconds(1.5);
    EXPECT_EQ(world.game->CountLife(), -2);
    EXPECT_FALSE(world.Popup().IsShown());
}

TEST_F(SoloPlayTest, RewardFollowsTheNumberOfTiles) {
    // For 3 pieces this builds "P0 ,P1 ,P2": one answer whose tiles all differ.
    const auto answer = [](int pieces) {
        std::string text;
        for (int i = 0; i < pieces; ++i) text += (i ? " ," : "") + std::string("P") + std::to_string(i);
        return text;
    };
    // Decoys count like answer tiles: totals of 3 and 20 pay 10, 22 and 30 pay 25, and 31 pays 50.
    const struct {
        int pieces;
        int decoys;
        int reward;
    } cases[] = {{20, 0, 10}, {18, 2, 10}, {18, 4, 25}, {30, 0, 25}, {27, 4, 50}, {3, 0, 10}};
    for (const auto& c : cases) {
        world.game->Initialisation(Level(3, 2, c.decoys), List({answer(c.pieces)}));
        EXPECT_EQ(world.game->Reward(), c.reward) << c.pieces << " + " << c.decoys;
    }
}

// The game controller starts a new player's first level by itself.
class FirstLevelTest : public ::testing::Test {
protected:
    GameplayWorld world{0};
};

TEST_F(FirstLevelTest, PlayedByTapsFromStartToTheWinView) {
    ASSERT_TRUE(world.FramesUntil([&] { return world.Idle(); }));
    const ListWordGamePlay* rules = world.game->WordGame();
    ASSERT_NE(rules, nullptr);
    for (const std::vector<std::string>& pieces : rules->CutWords())
        for (const std::string& piece : pieces) {
            // The win view also ends the wait, so a level that finishes early fails on the lookup
            // below and not on a timeout.
            ASSERT_TRUE(world.FramesUntil([&] { return world.Idle() || world.win->IsShown(); }));
            ASSERT_NE(world.game->FindTuileInGrid(piece), nullptr) << piece;
            world.input.Tap(world.game->FindTuileInGrid(piece)->gameObject());
            // These frames let the tap take effect before the loop asks again whether the game is
            // idle.
            world.Frames(2);
        }
    ASSERT_TRUE(world.FramesUntil([&] { return world.win->IsShown(); }));
    EXPECT_EQ(world.levels->CurrentLevelIndex(), 1);
    EXPECT_EQ(world.win->Reward(), 10);
}

}  // namespace
}  // namespace zorvic::test
