/*
 * Opens the solo win view inside a whole running game and checks its countdown, review prompt,
 * solved list, ads, coin flight and bonus video. Win() moves the progress on, notes the coin
 * balance and opens the view; the tests then run frames until the animations have settled, and
 * tap. Ads and reviews come from fake services that the tests drive by hand: they make an ad
 * ready, close it or grant its reward, and the game carries on from there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/content/LevelManager.h"
#include "game/home/WinSoloView.h"
#include "game/presentation/PopupManager.h"
#include "game/rewards/BonusVideo.h"
#include "game/rewards/CoundDownUI.h"
#include "game/root/GameController.h"
#include "game/store/StoreManager.h"
#include "harness/GameHarness.h"
#include "sdk/Services.h"

namespace zorvic::test {
namespace {

// The whole game opened on the solo win view as level play leaves it:
// progress already moved past the level just solved.
class WinViewTest : public ::testing::Test {
protected:
    // Takes the level just solved, not the next one: Win(3) leaves the index at 4. The infos are
    // refreshed after the index changes, and the balance is noted before the view opens so that a
    // payment made by the view would show up in Paid().
    void Win(int solvedIndex, int reward = 10) {
        LevelManager& levels = *game.Game().levelManager;
        levels.SetCurrentLevelIndex(solvedIndex + 1);
        levels.UpdateInfos();
        coinsBefore = game.Game().storeManager->Pieces();
        game.Game().gameController->OpenWinSoloView(reward);
    }
    bool Paid(int reward = 10) { return game.Game().storeManager->Pieces() == coinsBefore + reward; }
    // Local, so zero is the button's resting place. The countdown pushes it more than 100 units to
    // the right.
    engine::Vec3 NextPosition() const { return win.Transform().LocalPosition(); }
    float CountDownAlpha() const { return view._CoundDownUI->FadeGroup()->alpha; }

    // Must stay the first member: the references below are taken from the running game as the
    // fixture is built.
    GameHarness game{GameHarness::Setup::Stored({{"ZORVIC", 0}, {"CurrentLevelIndex", 3}})};
    WinSoloView& view = *game.Game().winSolo;
    engine::GameObject& win = *view._NextButton;
    sdk::FakeAdsService& ads = sdk::Services::Fakes().ads;
    int coinsBefore = 0;
};

TEST_F(WinViewTest, CountdownRunsOnlyWhenTheNextLevelIsAboveFour) {
    const struct {
        // Solving 3 makes 4 the next level, which is not above four; solving 4 makes it 5, which
        // is.
        int solved;
        bool countdown;
    } cases[] = {{3, false}, {4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.solved);
        // Leaves the win view between cases, so each one opens it afresh.
        game.Game().gameController->OpenSoloHome(false);
        Win(c.solved);
        ASSERT_EQ(game.ViewName(), "WinSolo");
        game.RunFrames(150);
        if (!c.countdown) {
            EXPECT_EQ(NextPosition(), (engine::Vec3{0, 0, 0}));
            EXPECT_EQ(CountDownAlpha(), 0);
            continue;
        }
        EXPECT_GT(NextPosition().x, 100);
        EXPECT_EQ(CountDownAlpha(), 1);
        EXPECT_TRUE(view._CoundDownUI->FadeGroup()->blocksRaycasts);
        ASSERT_TRUE(game.RunUntil([&] { return view._CoundDownUI->CountDownText()->text() == "0"; }, 5 * 60));
        game.RunFrames(20);
        // A small tolerance rather than equality, as the button has just slid back.
        EXPECT_LT(std::abs(NextPosition().x), 3.0f);
        EXPECT_EQ(CountDownAlpha(), 0);
    }
}

TEST_F(WinViewTest, TheReviewPromptWaitsForTheEndOfTheBonusVideoCountdown) {
    sdk::FakeReviewService& review = sdk::Services::Fakes().review;
    game.Game().gameController->RequestReview();
    // Completing the request only hands the game a ticket. The prompt shows when the ticket is
    // launched, which is what launchedTickets records.
    ASSERT_TRUE(review.CompleteRequest({true, "", sdk::ReviewTicket{"t-1"}}));
    game.RunFrames(2);
    Win(8);  // the next level, 9, both runs the countdown and asks for a review
    game.RunFrames(150);
    ASSERT_EQ(CountDownAlpha(), 1);
    EXPECT_TRUE(review.launchedTickets.empty()) << "the prompt would cover the countdown";
    ASSERT_TRUE(game.RunUntil([&] { return view._CoundDownUI->CountDownText()->text() == "0"; }, 5 * 60));
    game.RunFrames(20);
    ASSERT_EQ(review.launchedTickets.size(), 1u);
    EXPECT_EQ(review.launchedTickets[0].id, "t-1");
}

TEST_F(WinViewTest, ShowsTheSolvedListWithItsAnswersJoinedWithoutCommas) {
    // The first shipped level with an answer cut by commas ("ROMEO ,AND ,JULIET").
    const LevelsBO& levels = game.Game().levelManager->GetLevels();
    // Stops at the first match: break leaves the answers, and solved, no longer negative, ends the
    // outer loop. A null list marks the end of the levels.
    int solved = -1;
    std::string cut;
    for (int index = 0; solved < 0 && levels.GetListFromIndexLevel(index) != nullptr; ++index)
        for (const std::string& answer : levels.GetListFromIndexLevel(index)->answers)
            if (answer.find(',') != std::string::npos && answer.find(' ') != std::string::npos) {
                solved = index;
                cut = answer;
                break;
            }
    ASSERT_GE(solved, 0);
    std::string joined = cut;
    // Only the commas go. The spaces before them stay, and they separate the words.
    joined.erase(std::remove(joined.begin(), joined.end(), ','), joined.end());
    Win(solved);
    game.RunFrames(60);
    const ListeLevelBO* list = levels.GetListFromIndexLevel(solved);
    EXPECT_EQ(view._TitleListText->text(), list->titleShort);
    std::vector<std::string> rows;
    for (engine::GameObject* row : view.Elements()) rows.push_back(row->GetComponentInChildren<engine::Text>()->text());
    ASSERT_EQ(rows.size(), list->answers.size());
    EXPECT_NE(std::find(rows.begin(), rows.end(), joined), rows.end()) << cut;
    // A second opening rebuilds the rows rather than adding to them.
    game.Game().gameController->OpenSoloHome(false);
    // Another level's list: rows left over from the first opening would make the count too high.
    Win(3);
    game.RunFrames(2);
    EXPECT_EQ(view.Elements().size(), game.Game().levelManager->GetLevels().GetListFromIndexLevel(3)->answers.size());
}

TEST_F(WinViewTest, NextShowsAnInterstitialFromTheFirstAdLevelOn) {
    // The shipped first_ad_level is 6: winning level 4 leaves the index at 5, level 5 at 6.
    const struct {
        int solved;
        bool interstitial;
    } cases[] = {{4, false}, {5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.solved);
        Win(c.solved);
        game.RunFrames(90);
        // Ready in both cases, so that no show in the first one is due to the level and not to a
        // missing ad.
        ads.MakeInterstitialReady();
        // The fake's counter runs on across the cases, hence the difference.
        const int shows = ads.interstitialShows;
        game.Tap(view._NextButton);
        EXPECT_EQ(ads.interstitialShows - shows, c.interstitial ? 1 : 0);
        if (c.interstitial) {
            // The win view stays until the ad is closed; closing it is what moves on to the level.
            EXPECT_EQ(game.ViewName(), "WinSolo");
            ads.CloseInterstitial();
        }
        // Still in the first group: straight into the next level.
        EXPECT_EQ(game.ViewName(), "GamePlay");
    }
}

TEST_F(WinViewTest, TheViewShowsTheRewardFlightWithoutPayingIt) {
    // Level play paid with the progress: the view's flight adds nothing.
    Win(3, 25);
    StoreManager& store = *game.Game().storeManager;
    // Waits for a coin to be in flight first: without this, an unchanged balance would prove
    // nothing.
    ASSERT_TRUE(game.RunUntil([&] { return std::any_of(store.CoinPool().begin(), store.CoinPool().end(),
                                                        [](auto* coin) { return coin->activeSelf(); }); },
                              120));
    game.RunFrames(120);
    EXPECT_TRUE(Paid(0));
}

TEST_F(WinViewTest, BonusButtonPlaysAVideoWhoseRewardOpensTheGiftAndClosingGoesOn) {
    ads.SetRewardedAvailable(false);
    // Solving 4 is a case with a countdown, which brings the bonus button with it.
    Win(4);
    game.RunFrames(90);
    // The group has to accept taps, or the tap below would change nothing for the wrong reason.
    ASSERT_TRUE(view._CoundDownUI->FadeGroup()->blocksRaycasts);
    // No video to show: the tap changes nothing.
    game.Tap(view._BonusVideo);
    EXPECT_TRUE(ads.rewardedShows.empty());
    EXPECT_EQ(game.ViewName(), "WinSolo");

    ads.SetRewardedAvailable(true);
    game.Tap(view._BonusVideo);
    ASSERT_EQ(ads.rewardedShows.size(), 1u);
    // Starting the video opens nothing: the gift waits for the reward to be granted.
    EXPECT_FALSE(game.Game().popups->ISActif());
    ads.GrantReward();
    game.RunFrames(2);
    PopupManager& popups = *game.Game().popups;
    ASSERT_TRUE(popups.ISActif());
    ASSERT_TRUE(popups.BonusVideo()->activeInHierarchy());
    game.Tap(popups.BonusVideo()->GetComponent<BonusVideo>()->_CloseButton->gameObject());
    EXPECT_FALSE(popups.ISActif());
    EXPECT_EQ(game.ViewName(), "GamePlay");
}

}  // namespace
}  // namespace zorvic::test
