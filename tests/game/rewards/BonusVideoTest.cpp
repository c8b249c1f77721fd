#include <gtest/gtest.h>

#include "game/presentation/PopupManager.h"
#include "game/presentation/PopupUtils.h"
#include "game/rewards/BonusVideo.h"
#include "game/store/StoreManager.h"
#include "harness/GameHarness.h"

namespace zorvic::test {
namespace {

// The authored bonus popup in the whole game, with one bundle to draw.
class BonusVideoTest : public ::testing::Test {
protected:
    BonusVideoTest() {
        bonus = popups.BonusVideo()->GetComponent<BonusVideo>();
        bonus->CloseAction += [this] { ++closes; };
    }

    // An ASSERT that fails here returns only from this helper, so the test itself would carry on
    // after the failure.
    void Open(RandomChoiceData bundle) {
        bonus->_RewardBonusVideoChoices._RandomChoiceDatas = {bundle};
        popups.OpenBonusVideo();
        // The box shakes, the lid flies off and the rewards fade in.
        ASSERT_TRUE(game.RunUntil([&] { return bonus->_ContentView->alpha == 1; }, 300));
    }
    std::vector<int> Wallet() const { return {store.Pieces(), store.Indice(), store.Trash(), store.Life()}; }

    // Must stay the first member: popups and store are references into the game built here, and
    // members are initialised in the order they are declared.
    GameHarness game{GameHarness::Setup::Stored({{"ZORVIC", 0}, {"CurrentLevelIndex", 5}})};
    PopupManager& popups = *game.Game().popups;
    StoreManager& store = *game.Game().storeManager;
    BonusVideo* bonus = nullptr;
    int closes = 0;
};

// Receive credits the whole bundle at once, in one transaction, and only then
// flies it; Close is no longer tappable, so nothing is left half paid.
TEST_F(BonusVideoTest, ReceiveCreditsTheWholeBundleAtOnceThenFliesItAndCloses) {
    Open({50, 0, 0, 2});
    EXPECT_TRUE(bonus->_Piece->activeSelf());
    EXPECT_TRUE(bonus->_Life->activeSelf());
    EXPECT_FALSE(bonus->_Indice->activeSelf());
    EXPECT_FALSE(bonus->_Trash->activeSelf());
    EXPECT_EQ(bonus->_PieceCount->text(), "50");
    EXPECT_EQ(bonus->_LifeCount->text(), "2");
    EXPECT_LT(bonus->_LidRb->velocity().y, 0);

    game.Tap(bonus->_ReceiveButton->gameObject());
    EXPECT_EQ(Wallet(), (std::vector<int>{50, 0, 0, 2}));
    EXPECT_TRUE(popups.PopupUtils()->Boutique()->activeSelf());
    EXPECT_FALSE(bonus->_CloseButton->interactable);
    // A tap on Close 14 frames later, mid-flight, neither closes nor takes anything back.
    game.RunFrames(14);
    game.Tap(bonus->_CloseButton->gameObject());
    EXPECT_TRUE(popups.ISActif());
    game.RunFrames(2);
    EXPECT_TRUE(popups.PopupUtils()->Life()->activeSelf());
    ASSERT_TRUE(game.RunUntil([&] { return !popups.ISActif(); }, 120));
    EXPECT_EQ(Wallet(), (std::vector<int>{50, 0, 0, 2}));
    EXPECT_EQ(closes, 1);
    // Back at rest for the next opening.
    EXPECT_EQ(bonus->_LidRb->bodyType(), engine::RigidbodyType2D::Static);
    const engine::Vec3 lid = bonus->_Lid->transform().Position();
    const engine::Vec3 box = bonus->_Box->transform().Position();
    EXPECT_NEAR(lid.x, box.x, 0.01f);
    EXPECT_NEAR(lid.y, box.y, 0.01f);
    EXPECT_FALSE(popups.PopupUtils()->Life()->activeSelf());
}

TEST_F(BonusVideoTest, EveryWayOfHidingRunsTheFollowUpOnceAndOnlyReceiveCredits) {
    Open({30, 1, 1, 1});
    EXPECT_TRUE(bonus->_CloseButton->interactable);
    game.Tap(bonus->_CloseButton->gameObject());
    EXPECT_FALSE(popups.ISActif());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Wallet(), (std::vector<int>{0, 0, 0, 0}));

    // Another popup taking the layer hides this one too.
    bonus->CloseAction += [this] { ++closes; };
    Open({30, 1, 1, 1});
    popups.OpenBonusVideoIntro();
    EXPECT_EQ(closes, 2);
    popups.Close();
    game.RunFrames(30);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(Wallet(), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(BonusVideoTest, AnEmptyBundleClosesShortlyAfterReceive) {
    Open({0, 0, 0, 0});
    for (engine::GameObject* icon : {bonus->_Piece, bonus->_Indice, bonus->_Trash, bonus->_Life})
        EXPECT_FALSE(icon->activeSelf());
    game.Tap(bonus->_ReceiveButton->gameObject());
    // With nothing to fly, the popup has to be gone within 12 frames, or 0.2 s.
    ASSERT_TRUE(game.RunUntil([&] { return !popups.ISActif(); }, 12));
    EXPECT_EQ(Wallet(), (std::vector<int>{0, 0, 0, 0}));
}

}  // namespace
}  // namespace zorvic::test
