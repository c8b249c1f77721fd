/*
 * Asks for a rewarded video in a French game and checks the words the player sees, once with a
 * video available and once without. The desktop SDKs are switched on, and a setting decides which
 * of the two happens.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/presentation/Toast.h"
#include "game/services/AdsManagerAbstract.h"
#include "game/root/GameController.h"
#include "harness/GameHarness.h"

namespace zorvic::test {
namespace {

// The videos flag becomes the rewardedVideoAvailable setting: true leads to the sponsored break,
// false to the toast.
GameHarness::Setup French(bool videos) {
    GameHarness::Setup setup = GameHarness::Setup::Stored({{"ZORVIC", 0}, {"CurrentLevelIndex", 3}});
    setup.lang = "fr";
    setup.desktopSdks = true;
    setup.settings = {{"rewardedVideoAvailable", videos}};
    return setup;
}

TEST(HouseAdsTest, TheSponsoredBreakSpeaksThePlayersLanguage) {
    GameHarness game(French(true));
    game.RunFrames(10);
    game.Game().gameController->AdsManager()->ShowRewardVideo({});
    game.RunFrames(10);
    EXPECT_NE(game.FindByText("Pause sponsorisée"), nullptr);
    const std::vector<std::string> texts = game.VisibleTexts();
    // A match at position 0 means the text starts with the French wording; a leftover {0} or %d
    // would mean the seconds were never filled in.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.rfind("Récompense dans ", 0) == 0 && t.find("{0}") == std::string::npos &&
               t.find("%d") == std::string::npos;
    })) << "no countdown in French";
}

TEST(HouseAdsTest, AVideoOfferWithNoVideoSaysSoInThePlayersLanguage) {
    GameHarness game(French(false));
    game.RunFrames(10);
    game.Game().gameController->AdsManager()->ShowRewardVideo({});
    game.RunFrames(2);
    ASSERT_TRUE(Toast::Instance()->IsShowing());
    EXPECT_EQ(Toast::Instance()->Text(), "Aucune vidéo disponible pour le moment. Réessayez plus tard.");
}

}  // namespace
}  // namespace zorvic::test
