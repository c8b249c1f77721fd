/*
 * Plays a level to its loss and follows what comes next: tiles fall under physics, the popup opens
 * with a video offer, and a countdown replaces that with a coin offer. The tests then continue by
 * video, continue by coins or give up, and check the coins, the lives, the row and the tiles.
 * Start, Lose, PopupOpen and EndCountdown are the steps they share and must run in that order, as
 * each waits for a state the one before it leads to.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/gameplay/GameplayWorld.h"

namespace zorvic::test {
namespace {

using engine::BoxCollider2D;
using engine::Rigidbody2D;

// One life and answers cut by their authors: the second wrong tile ends the game.
class GameOverTest : public ::testing::Test {
protected:
    bool Start() { return world.Start(Level(3, 1), List({"PA ,RI ,S", "RO ,ME"})); }
    // Loses the game with "PA" in the row; true once the tiles started falling.
    bool Lose() {
        // PA opens the row as the start of PARIS. ME does not follow it and uses up the one life;
        // RO is then the second mistake and ends the game. PA stays in the row throughout.
        if (!world.TapTile("PA") || !world.TapTile("ME")) return false;
        world.input.Tap(world.game->FindTuileInGrid("RO")->gameObject());
        return world.FramesUntil([this] { return Falling(); }, 600);
    }
    bool Falling() const {
        const std::vector<Tuile*>& tiles = world.game->Tiles()->Tuiles();
        // Tiles have no body until the fall gives them one, and the last tile stands for the rest.
        // Bodies stay on the tiles after a continue, so this remains true in a continued game and
        // cannot signal a second loss there.
        return !tiles.empty() && tiles.back()->gameObject()->GetComponent<Rigidbody2D>() != nullptr;
    }
    bool PopupOpen() { return world.FramesUntil([this] { return world.Popup().IsShown(); }, 120); }
    // Longer than the whole countdown from 4 to 0, so the coin offer is in place afterwards.
    void EndCountdown() { world.Seconds(5.5); }
    // One button serves both offers: it asks for a video while IsPub is true and takes coins once
    // it is false.
    engine::Button* Continue() const { return world.Popup().TryAgainButton(); }

    GameplayWorld world;
};

TEST_F(GameOverTest, TilesFallUnderTheSettingsGravityThenThePopupOpens) {
    ASSERT_TRUE(Start());
    Tuile* inRow = nullptr;
    ASSERT_TRUE(world.TapTile("PA"));
    // Taken while PA is alone in the row; it is the tile expected to be hidden when the others
    // fall.
    inRow = world.game->ChoosenTuiles().front();
    ASSERT_TRUE(world.TapTile("ME"));
    std::vector<float> heights;
    // Recorded before the losing tap, in the order of Tuiles(); the loop at the end matches
    // heights to tiles by index, so that order must not change in between.
    for (Tuile* tile : world.game->Tiles()->Tuiles()) heights.push_back(tile->Rect().Position().y);
    world.input.Tap(world.game->FindTuileInGrid("RO")->gameObject());
    ASSERT_TRUE(world.FramesUntil([this] { return Falling(); }, 600));

    EXPECT_FALSE(inRow->gameObject()->activeSelf());
    EXPECT_FALSE(world.game->_BackgroundGraphics.front()->activeSelf());
    const GamePlayControllerSetting& settings = world.game->_Settings;
    for (Tuile* tile : world.game->Tiles()->Tuiles()) {
        const auto* body = tile->gameObject()->GetComponent<Rigidbody2D>();
        const auto* box = tile->gameObject()->GetComponent<BoxCollider2D>();
        ASSERT_TRUE(body && box);
        EXPECT_EQ(body->bodyType(), settings.BodyType);
        EXPECT_EQ(body->gravityScale(), settings.Gravity);
        EXPECT_TRUE(body->continuousCollision());
        // The collider is the tile's size scaled by the setting, and it is shifted by half the
        // shadow's offset.
        EXPECT_EQ(box->size, (engine::Vec2{tile->Width(), tile->Heigth()} * settings.MultSizeCollBy));
        EXPECT_EQ(box->offset.y, tile->ShadowOffsetY() / 2);
        EXPECT_EQ(box->sharedMaterial, settings.PhysicsMaterial);
    }
    EXPECT_FALSE(world.Popup().IsShown());
    // The popup must hold back while the tiles fall: still closed after 0.9 s, then open within
    // the 120 frames PopupOpen allows.
    world.Seconds(0.9);
    EXPECT_FALSE(world.Popup().IsShown());
    ASSERT_TRUE(PopupOpen());
    EXPECT_EQ(world.Popup()._TextCostRetry->text(), std::to_string(GameplayWorld::kContinueCost));

    // Down they went, and they lie on the floor of the view, not below it.
    const float floor = world.game->_View->Transform().WorldCorners()[0].y;
    for (size_t i = 0; i < heights.size(); ++i) {
        Tuile* tile = world.game->Tiles()->Tuiles()[i];
        // The hidden row tile does not fall into view, so its height says nothing.
        if (!tile->gameObject()->activeSelf()) continue;
        EXPECT_LT(tile->Rect().Position().y, heights[i] - 100) << tile->Text();
        EXPECT_GT(tile->Rect().Position().y, floor) << tile->Text();
    }
}

TEST_F(GameOverTest, CountdownTicksFourToZeroThenTheCoinOfferTakesOver) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Lose());
    ASSERT_TRUE(PopupOpen());
    PopupGameOver& popup = world.Popup();
    EXPECT_TRUE(popup.IsPub);
    std::vector<std::string> shown;
    // Looks at the label after each frame and notes a digit only when it differs from the last one
    // noted, so a 4 shown for many frames counts once. It ends when IsPub turns false, within 420
    // frames.
    ASSERT_TRUE(world.FramesUntil(
        [&] {
            const std::string digit = popup._TextCountdDown->text();
            const bool fresh = shown.empty() || shown.back() != digit;
            // Digits count only while the badge is visible; a text set on a hidden badge is not
            // something the player saw.
            if (popup.CountDownBadge()->activeSelf() && fresh) shown.push_back(digit);
            return !popup.IsPub;
        },
        60 * 7));
    EXPECT_EQ(shown, (std::vector<std::string>{"4", "3", "2", "1", "0"}));
    EXPECT_FALSE(popup.CountDownBadge()->activeSelf());
    // Leaves time for the change of faces to finish before the exact alphas are compared.
    world.Seconds(0.3);
    EXPECT_EQ(popup.Coin()->GetComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_EQ(popup.Pub()->GetComponent<engine::CanvasGroup>()->alpha, 0);
}

TEST_F(GameOverTest, FromItsFirstFrameThePopupShowsTheVideoOfferItMakes) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Lose());
    PopupGameOver& popup = world.Popup();
    // Tells which of the two offers the player sees: 1 for the face shown, 0 for the other.
    const auto alpha = [](engine::GameObject* face) { return face->GetComponent<engine::CanvasGroup>()->alpha; };
    // Opened again after a coin offer (a second game over): the coin face must not flash first.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        ASSERT_TRUE(world.FramesUntil([&] { return popup.IsShown(); }, 120));
        // Just one frame, so a face that faded in or was corrected later would be caught.
        world.Frames(1);
        EXPECT_TRUE(popup.IsPub);
        EXPECT_EQ(alpha(popup.Pub()), 1);
        EXPECT_EQ(alpha(popup.Coin()), 0);
        EXPECT_TRUE(popup.CountDownBadge()->activeSelf());
        EXPECT_EQ(popup._TextCountdDown->text(), "4");
        EndCountdown();
        world.Seconds(0.3);
        // Without the coin face really showing here, the second pass would start from the video
        // face and prove nothing.
        ASSERT_EQ(alpha(popup.Coin()), 1);
        popup.UnActivate();
        // Reopens the popup directly, without playing to another loss; the second pass of the loop
        // checks this opening.
        popup.Activate(50);
    }
}

TEST_F(GameOverTest, CoinContinueNeedsStrictlyMoreCoinsThanThePriceElseOpensTheShop) {
    const int price = GameplayWorld::kContinueCost;
    const struct {
        int coins;
        bool continues;
        int coinsAfter;
    } cases[] = {{price - 1, false, price - 1}, {price, false, price}, {price + 1, true, 1}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Lose());
        ASSERT_TRUE(PopupOpen());
        EndCountdown();
        world.store->SetPieces(c.coins);
        // An earlier refused case leaves the shop open, so it is closed before each press to make
        // the check below mean something.
        world.shop->SetActive(false);
        world.Press(Continue());
        EXPECT_EQ(world.Popup().IsShown(), !c.continues) << c.coins;
        // Too few coins: the shop opens, as for the jokers.
        EXPECT_EQ(world.shop->activeSelf(), !c.continues) << c.coins;
        EXPECT_EQ(world.store->Pieces(), c.coinsAfter) << c.coins;
        // Once the countdown is over, the button must not ask for a video, even when the coins
        // fall short.
        EXPECT_TRUE(world.FakeAds().rewardedShows.empty()) << c.coins;
    }
}

TEST_F(GameOverTest, ContinueDuringTheCountdownAsksForAVideoAndNeverCoins) {
    // Set before the press, because the continue can show a video only if one is available.
    world.FakeAds().SetRewardedAvailable(true);
    world.store->SetPieces(500);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Lose());
    ASSERT_TRUE(PopupOpen());
    // One second in, the countdown still runs, so the press belongs to the video offer.
    world.Seconds(1);
    world.Press(Continue());
    EXPECT_EQ(world.FakeAds().rewardedShows.size(), 1u);
    EXPECT_TRUE(world.Popup().IsShown());
    // Closed without its reward: the popup waits on.
    world.FakeAds().CloseRewardedVideo();
    EXPECT_TRUE(world.Popup().IsShown());

    // A video closed early does not use up the offer: the second press asks again, and this time
    // the reward closes the popup.
    world.Press(Continue());
    world.FakeAds().GrantReward();
    EXPECT_FALSE(world.Popup().IsShown());
    // The player could have paid, so an unchanged 500 shows that the video path takes no coins.
    EXPECT_EQ(world.store->Pieces(), 500);
}

TEST_F(GameOverTest, ContinuedGameKeepsItsRowAndAnswersAndDealsTheFallenTilesOutAgain) {
    world.store->SetPieces(500);
    // The third answer is there to be finished before the loss, so the test can see that a
    // continue keeps completed answers.
    ASSERT_TRUE(world.Start(Level(3, 1), List({"PA ,RI ,S", "RO ,ME", "NI ,CE"})));
    ASSERT_TRUE(world.TapTile("NI"));
    ASSERT_TRUE(world.TapTile("CE"));
    // Waits for the finished answer's animation to end and the title to be fully visible again
    // before Lose starts tapping.
    ASSERT_TRUE(world.FramesUntil([&] { return world.Idle() && world.game->_Title->color.a == 1; }));
    ASSERT_TRUE(Lose());
    ASSERT_TRUE(PopupOpen());
    EndCountdown();
    const std::vector<Tuile*> row = world.game->ChoosenTuiles();
    // The two wrong tiles did not stay in the row; only PA is left.
    ASSERT_EQ(row.size(), 1u);
    world.Press(Continue());
    EXPECT_FALSE(world.Popup().IsShown());
    EXPECT_EQ(world.store->Pieces(), 500 - GameplayWorld::kContinueCost);

    EXPECT_EQ(world.LifeText(), "1");
    EXPECT_TRUE(world.HeartShown());
    EXPECT_TRUE(world.game->_BackgroundGraphics.front()->activeSelf());
    EXPECT_EQ(world.game->CountWordComplete(), 1);
    // Compares tile pointers, so the row must hold the very same tile and not a new one with the
    // same text.
    EXPECT_EQ(world.game->ChoosenTuiles(), row);
    EXPECT_EQ(world.game->WordGame()->CurrentWordAnswer(), (std::vector<std::string>{"PA"}));
    // The joker button becoming usable marks the end of the dealing; the short wait after it lets
    // the tiles settle.
    ASSERT_TRUE(world.FramesUntil([&] { return world.game->_LoupesButton->interactable; }));
    world.Seconds(0.3);
    EXPECT_TRUE(row.front()->gameObject()->activeSelf());
    for (Tuile* tile : world.game->Tiles()->Tuiles()) {
        const auto* body = tile->gameObject()->GetComponent<Rigidbody2D>();
        const auto* box = tile->gameObject()->GetComponent<BoxCollider2D>();
        ASSERT_TRUE(body && box);
        // The bodies are kept but made Static and their colliders switched off, so physics no
        // longer moves the tiles or makes them collide.
        EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Static) << tile->Text();
        EXPECT_FALSE(box->enabled()) << tile->Text();
        // Skips the row tile and any tile the grid search does not return for its own text, such
        // as those of the finished answer: they have no grid place to be back in.
        if (tile == row.front() || world.game->FindTuileInGrid(tile->Text()) != tile) continue;
        // Position and rotation must match the tile's stored grid values, or it would lie where
        // the fall left it.
        EXPECT_NEAR(tile->Rect().LocalPosition().x, tile->CoordonateGrid.x, 0.01f) << tile->Text();
        EXPECT_NEAR(tile->Rect().LocalPosition().y, tile->CoordonateGrid.y, 0.01f) << tile->Text();
        EXPECT_NEAR(tile->Rect().LocalEulerAngles().z, tile->RotationGrid.z, 0.01f) << tile->Text();
    }
    // The game goes on: the rest of PARIS finishes the answer.
    ASSERT_TRUE(world.TapTile("RI"));
    ASSERT_TRUE(world.TapTile("S"));
    // NI CE was the first completed answer; PA kept from before the loss, with RI and S, makes the
    // second.
    EXPECT_EQ(world.game->CountWordComplete(), 2);
}

TEST_F(GameOverTest, GivingUpStartsTheLevelOverWithANewGame) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Lose());
    ASSERT_TRUE(PopupOpen());
    // Kept only to compare addresses after the restart; it must not be read through, since the
    // lost game has been replaced by then.
    const ListWordGamePlay* lost = world.game->WordGame();
    world.Press(world.Popup().GameOverButton());
    ASSERT_TRUE(world.FramesUntil([&] { return world.Idle(); }));
    EXPECT_NE(world.game->WordGame(), lost);
    EXPECT_FALSE(world.Popup().IsShown());
    EXPECT_EQ(world.game->CountLife(), 1);
    // A new game starts with tiles that have no bodies, unlike a continued one, where Static
    // bodies remain.
    for (Tuile* tile : world.game->Tiles()->Tuiles())
        EXPECT_EQ(tile->gameObject()->GetComponent<Rigidbody2D>(), nullptr) << tile->Text();
}

}  // namespace
}  // namespace zorvic::test
