/*
 * Checks the random pick of a reward bundle and the reading of the bundle list from JSON settings.
 * Bad input is softened rather than refused: an empty list draws a bundle of zeros, and an
 * unusable amount becomes 0.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "game/rewards/RewardBonusVideoChoices.h"
#include "game/scene/RewardsViewBuilder.h"

namespace zorvic {
namespace {

TEST(RewardBonusVideoChoicesTest, EveryBundleCanBeDrawnAndAnEmptyListGivesNothing) {
    // The fixed seed makes the 200 draws the same on each run, so the test cannot fail by chance.
    engine::Random::SetSeed(3);
    RewardBonusVideoChoices choices;
    choices._RandomChoiceDatas = {{100, 0, 0, 0}, {0, 2, 1, 0}, {30, 1, 1, 1}};
    std::set<int> coins;
    // The coin amounts 100, 0 and 30 differ, so the coins alone tell which bundle was drawn.
    for (int i = 0; i < 200; ++i) coins.insert(choices.RandomChoiceData().Piece());
    EXPECT_EQ(coins, (std::set<int>{0, 30, 100}));

    const RandomChoiceData none = RewardBonusVideoChoices{}.RandomChoiceData();
    EXPECT_EQ(none.Piece() + none.Thrash() + none.Indice() + none.Life(), 0);
}

TEST(RewardBonusVideoChoicesTest, AuthoredBundlesAreReadAndBadAmountsGiveNothing) {
    const nlohmann::json settings = nlohmann::json::parse(R"({"RewardBonusVideoChoices": {"_RandomChoiceDatas": [
        {"_Piece": 50, "_Thrash": 0, "_Indice": 1, "_Vie": 2},
        {"_Piece": -40, "_Thrash": "two", "_Indice": 1.5},
        "not a bundle"
    ]}})");
    const RewardBonusVideoChoices choices = RewardsViewBuilder::ReadRewardBonusVideoChoices(settings);
    // The entry that is only a string is skipped, leaving two of the three.
    ASSERT_EQ(choices.RandomChoiceDatas().size(), 2u);
    const RandomChoiceData& first = choices.RandomChoiceDatas()[0];
    EXPECT_EQ((std::vector<int>{first.Piece(), first.Thrash(), first.Indice(), first.Life()}),
              (std::vector<int>{50, 0, 1, 2}));
    const RandomChoiceData& broken = choices.RandomChoiceDatas()[1];
    // Negative, text, fractional and absent amounts each read as 0, and the bundle itself stays in
    // the list.
    EXPECT_EQ((std::vector<int>{broken.Piece(), broken.Thrash(), broken.Indice(), broken.Life()}),
              (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(RewardsViewBuilder::ReadRewardBonusVideoChoices(nlohmann::json::object()).RandomChoiceDatas().empty());
}

}  // namespace
}  // namespace zorvic
