#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/physics/Rigidbody2D.h"
#include "game/content/LevelManager.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/PopupGameOver.h"
#include "game/gameplay/Tuile.h"
#include "game/gameplay/TuileManager.h"
#include "game/scene/GameScene.h"
#include "game/root/GameController.h"
#include "game/store/StoreManager.h"
#include "harness/GameHarness.h"
#include "sdk/Services.h"

namespace zorvic::test {
namespace {

// Level 6 of the shipped catalogue (one decoy, two lives), played by taps
// on the real screen. With ZORVIC_SCREENS_DIR set, the moments a player
// would remember are kept there as PNGs.
class JokersAndGameOverTest : public ::testing::Test {
protected:
    JokersAndGameOverTest()
        : harness(GameHarness::Setup::Stored(
              {{"CurrentLevelIndex", 6}, {"ZORVIC", 0}, {"PIECE", 500}, {"TUTORIAL_TRASH", 5},
               // The wrong-tile and last-life explanations were read long ago.
               {"TUTORIAL_WRONGTILE", 1}, {"TUTORIAL_NOMORELIFE", 1}})) {
        const char* dirEnv = std::getenv("ZORVIC_SCREENS_DIR");
        dir = dirEnv ? dirEnv : harness.DataDir();
        std::filesystem::create_directories(dir);
        harness.Game().gameController->LaunchGame();
    }

    GamePlayController& Game() { return *harness.Game().gamePlay; }
    PopupGameOver& Popup() { return *Game()._PopupGameOver; }
    int Coins() { return harness.Game().storeManager->Pieces(); }
    bool Playable() {
        return harness.RunUntil([&] { return Game().TuileInteractable() && !Popup().IsShown(); }, 600);
    }
    void Shot(const std::string& name) { EXPECT_TRUE(harness.Screenshot(dir + "/" + name + ".png")) << name; }

    // A grid tile that continues no answer, judged on a copy of the game.
    Tuile* WrongTile() {
        for (Tuile* tile : Game().Tiles()->Tuiles()) {
            if (Game().FindTuileInGrid(tile->Text()) != tile) continue;
            ListWordGamePlay trial = *Game().WordGame();
            if (!trial.AddCutWordsToAnswer(tile->Text())) return tile;
        }
        return nullptr;
    }
    // Wrong tiles until the last life is gone; true once the tiles fall.
    bool Lose() {
        const auto falling = [&] {
            const auto* body = Game().Tiles()->Tuiles().front()->gameObject()->GetComponent<engine::Rigidbody2D>();
            return body && body->bodyType() == engine::RigidbodyType2D::Dynamic;
        };
        for (int taps = 0; taps < 10; ++taps) {
            Tuile* wrong = WrongTile();
            if (!wrong) return false;
            harness.Tap(wrong->gameObject());
            if (!harness.RunUntil([&] { return falling() || Game().TuileInteractable(); }, 300)) return false;
            if (falling()) return true;
        }
        return false;
    }

    GameHarness harness;
    std::string dir;
};

TEST_F(JokersAndGameOverTest, JokersThenTwoGameOversContinuedForCoinsAndForAVideo) {
    ASSERT_TRUE(Playable());
    ASSERT_EQ(Game().CountFakeTile(), 1);

    harness.Tap(Game()._TrashsButton->gameObject());
    harness.RunFrames(10);
    Shot("joker_trash");
    EXPECT_EQ(Coins(), 460);
    harness.RunFrames(60);
    EXPECT_EQ(Game().CountFakeTile(), 0);
    EXPECT_FALSE(Game()._TrashsButton->IsInteractable());

    harness.Tap(Game()._IndicesPieceButton->gameObject());
    EXPECT_EQ(Coins(), 400);
    EXPECT_EQ(Game().ChoosenTuiles().size(), 1u);
    ASSERT_TRUE(Playable());

    // Out of lives: the tiles fall, then the popup offers a video for five seconds.
    ASSERT_TRUE(Lose());
    harness.RunFrames(40);
    Shot("gameover_fall");
    ASSERT_TRUE(harness.RunUntil([&] { return Popup().IsShown(); }, 120));
    harness.RunFrames(70);
    Shot("gameover_popup_video");
    ASSERT_TRUE(harness.RunUntil([&] { return !Popup().IsPub; }, 60 * 6));
    harness.RunFrames(30);
    Shot("gameover_popup_coins");
    harness.Tap(Popup().TryAgainButton()->gameObject());
    EXPECT_FALSE(Popup().IsShown());
    EXPECT_EQ(Coins(), 300);
    EXPECT_EQ(Game()._CountLifeText->text(), "2");
    ASSERT_TRUE(Playable());
    harness.RunFrames(30);
    EXPECT_EQ(Game().ChoosenTuiles().size(), 1u);

    // Again, this time for a video while the countdown runs.
    sdk::FakeAdsService& ads = sdk::Services::Fakes().ads;
    ads.SetRewardedAvailable(true);
    ASSERT_TRUE(Lose());
    ASSERT_TRUE(harness.RunUntil([&] { return Popup().IsShown(); }, 120));
    harness.RunFrames(60);
    harness.Tap(Popup().TryAgainButton()->gameObject());
    ASSERT_EQ(ads.rewardedShows.size(), 1u);
    ads.GrantReward();
    EXPECT_FALSE(Popup().IsShown());
    EXPECT_EQ(Coins(), 300);
    ASSERT_TRUE(Playable());
}

}  // namespace
}  // namespace zorvic::test
