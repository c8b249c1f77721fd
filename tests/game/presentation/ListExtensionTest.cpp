/*
 * Checks that Shuffle returns a reordered copy and leaves its input alone, with a fixed random
 * seed so each run draws the same orders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/presentation/ListExtension.h"

namespace zorvic {
namespace {

TEST(ListExtensionTest, ShufflesIntoANewListWithTheSameElements) {
    // The inequality below needs this seed: an unlucky draw could return the 40 values in their
    // original order.
    engine::Random::SetSeed(99);
    std::vector<int> list(40);
    std::iota(list.begin(), list.end(), 0);
    const std::vector<int> original = list;

    const std::vector<int> shuffled = ListExtension::Shuffle(list);
    EXPECT_EQ(list, original);
    EXPECT_NE(shuffled, original);
    std::vector<int> sorted = shuffled;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, original);
}

TEST(ListExtensionTest, ShortListsComeBackAsTheyAre) {
    EXPECT_TRUE(ListExtension::Shuffle(std::vector<std::string>{}).empty());
    EXPECT_EQ(ListExtension::Shuffle(std::vector<std::string>{"seul"}), std::vector<std::string>{"seul"});
}

TEST(ListExtensionTest, EveryOrderTurnsUp) {
    engine::Random::SetSeed(7);
    std::vector<std::vector<char>> seen;
    // Three items have 3! = 6 orders. With even odds, 300 draws miss a given one with chance
    // (5/6)^300, practically zero.
    for (int i = 0; i < 300; ++i) {
        std::vector<char> order = ListExtension::Shuffle(std::vector<char>{'a', 'b', 'c'});
        if (std::find(seen.begin(), seen.end(), order) == seen.end()) seen.push_back(order);
    }
    EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
}  // namespace zorvic
