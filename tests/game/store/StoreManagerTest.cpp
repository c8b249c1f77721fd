/*
 * Tests the store's balances, its ad removal flag and its coin flight animation on a bare scene.
 * The four balances go through the same steps by way of a table of functions, and the preference
 * store is written and read directly to show that it holds the values. The flight tests plug in
 * their own coin template and look at the pool it fills.
 */
#include "game/store/StoreManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>

#include "engine/core/Time.h"
#include "game/common/PreferenceKeys.h"
#include "game/GameTestScene.h"

namespace zorvic::test {
namespace {

class StoreManagerTest : public ::testing::Test {
protected:
    GameTestScene env;
    StoreManager* store = env.scene->CreateObject("store")->AddComponent<StoreManager>();
};

TEST_F(StoreManagerTest, EveryBalanceRefusesToGoBelowZeroAndNotifiesOnlyOnChange) {
    struct Balance {
        const char* name;
        std::function<void(int)> add;
        std::function<int()> get;
        engine::Action<>* notify;
    };
    StoreManager* s = store;
    const Balance balances[] = {
        {"coins", [s](int n) { s->AddOrUsePieces(n); }, [s] { return s->Pieces(); }, &s->UpdatePieceAction},
        {"clues", [s](int n) { s->AddOrUseIndice(n); }, [s] { return s->Indice(); }, &s->UpdateIndiceAction},
        {"trash", [s](int n) { s->AddOrUseTrash(n); }, [s] { return s->Trash(); }, &s->UpdateTrashAction},
        {"lives", [s](int n) { s->AddOrUseLife(n); }, [s] { return s->Life(); }, &s->UpdateLifeAction}};
    for (const Balance& b : balances) {
        // The handler stays subscribed after this turn of the loop, so it shares ownership of the
        // counter instead of referring to a local that is gone.
        auto notified = std::make_shared<int>(0);
        *b.notify += [notified] { ++*notified; };
        b.add(30);
        // 30 - 40 would be -10, so the whole change is refused: the balance stays at 30 and nobody
        // is notified.
        b.add(-40);
        EXPECT_EQ(b.get(), 30) << b.name;
        EXPECT_EQ(*notified, 1) << b.name;
        b.add(0);  // rewrites and still notifies
        EXPECT_EQ(*notified, 2) << b.name;
        // Reaching exactly zero is allowed and counts as a change.
        b.add(-30);
        EXPECT_EQ(b.get(), 0) << b.name;
        EXPECT_EQ(*notified, 3) << b.name;
    }
}

TEST_F(StoreManagerTest, BalancesLiveInThePreferenceStoreAndNeverWrap) {
    // Written behind the store's back: Pieces must read the preference and not a copy of its own.
    Prefs::Set(PrefKey::Piece, 12);
    EXPECT_EQ(store->Pieces(), 12);
    // 12 + INT_MAX does not fit an int, so the balance stops at INT_MAX.
    store->AddOrUsePieces(INT_MAX);
    EXPECT_EQ(store->Pieces(), INT_MAX);
}

TEST_F(StoreManagerTest, RemoveAdsSetsTheFlagAndNotifiesEachTime) {
    int notified = 0;
    store->AdsRemoveAction += [&] { ++notified; };
    store->RemoveAds();
    store->RemoveAds();
    EXPECT_TRUE(store->Adsremoved());
    EXPECT_EQ(Prefs::Get(PrefKey::AdsRemoved), 1);
    EXPECT_EQ(notified, 2);
}

TEST_F(StoreManagerTest, CoinFlightMakesItsPoolOnceAndEndsFourTenthsOfASecondLater) {
    int made = 0;
    // Counts how often a coin is really created, which shows whether the pool is reused.
    store->_CoinTemplate = [&](engine::GameObject* parent) {
        ++made;
        return parent->CreateChild("coin");
    };
    store->_CoinAnimationContainer = env.scene->CreateObject("coins");
    store->_TargetAnimation = env.scene->CreateObject("target");
    double endedAt = -1;
    store->CoinAnimation({0, 0, 0}, [&] { endedAt = engine::Time::Now(); });
    EXPECT_EQ(made, 5);
    EXPECT_TRUE(store->CoinPool().front()->activeSelf());
    env.FramesUntil([&] { return endedAt >= 0; }, 120);
    // The clock reading itself is compared with 0.4, within one and a half frames (0.025 s).
    EXPECT_NEAR(endedAt, 0.4, 1.5 / 60.0);
    for (auto* coin : store->CoinPool()) EXPECT_FALSE(coin->activeSelf());
    // An empty end callback is accepted, and the second flight reuses the five pooled coins.
    store->CoinAnimation({0, 0, 0}, {});
    EXPECT_EQ(made, 5);
}

TEST_F(StoreManagerTest, AFlightMakesAsManyCoinsAsALoopOnItsFloatCount) {
    const struct {
        float count;
        size_t coins;
    } cases[] = {{5, 5}, {5.5f, 6}, {0.2f, 1}, {0, 0}, {-3, 0}, {NAN, 0}, {1e9f, 100}};
    // The count works like the bound of a loop from 0 while i is below it: 5.5 gives 6 coins, 0.2
    // gives 1, and zero, negative and NaN give none. A huge count stops at 100.
    for (const auto& c : cases) {
        // A pool is made once per store, so each count needs a new one.
        StoreManager* flight = env.scene->CreateObject("flight")->AddComponent<StoreManager>();
        flight->_CoinTemplate = [](engine::GameObject* parent) { return parent->CreateChild("coin"); };
        flight->_CoinAnimationContainer = env.scene->CreateObject("coins");
        flight->_NumberOfCoin = c.count;
        flight->CoinAnimation({0, 0, 0});
        EXPECT_EQ(flight->CoinPool().size(), c.coins) << c.count;
    }
}

}  // namespace
}  // namespace zorvic::test
