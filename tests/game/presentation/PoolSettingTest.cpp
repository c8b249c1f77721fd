/*
 * Exercises the object pool through its two lists, objects in stock and objects in use. The
 * fixture gives the pool a factory and a container and fills it with three tiles. Tests then
 * borrow tiles, move and show them as a game screen would, hand them back and compare both lists.
 * Component removal and destruction are checked only after a frame has run. The last test covers
 * the manager that owns several such pools.
 */
#include "PresentationScene.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/presentation/PoolManager.h"
#include "game/presentation/PoolSetting.h"

namespace zorvic {
namespace {

using engine::GameObject;

// What the trash joker hangs on a tile while it is in play.
class Marker : public engine::Component {};

class PoolTest : public testing::PresentationScene {
protected:
    PoolTest() {
        // The pool calls this factory for every new object. The Image added here belongs to the
        // tile itself, so a return must not strip it.
        pool._objectToPool = [](GameObject* parent) {
            GameObject* tile = parent->CreateChild("Tuile");
            tile->AddComponent<engine::Image>();
            return tile;
        };
        pool._amountToPool = 3;
        pool.Initialisation(container);
    }

    // Members are initialised before the constructor body runs, so the container already exists
    // when the pool is filled.
    GameObject* container = scene.CreateObject("tiles");
    GameObject* board = scene.CreateObject("board");
    PoolSetting pool;
};

TEST_F(PoolTest, StartsWithHiddenIdleObjectsInItsContainer) {
    ASSERT_EQ(pool.PoolObjectInStock().size(), 3u);
    EXPECT_TRUE(pool.PoolObjectInUse().empty());
    for (const auto& obj : pool.PoolObjectInStock()) {
        EXPECT_EQ(obj->Parent(), container);
        EXPECT_FALSE(obj->activeSelf());
    }
}

TEST_F(PoolTest, LendsIdleObjectsFirstThenGrowsOnlyWhenAllowed) {
    struct GrowCase {
        bool shouldExpand;
        bool fourthExists;
    };
    // The second pass starts with four objects lent and none in stock, so it also proves that
    // Initialisation starts afresh: it must end with 3 in use, not 7.
    for (const GrowCase c : {GrowCase{true, true}, GrowCase{false, false}}) {
        SCOPED_TRACE(c.shouldExpand);
        pool.shouldExpand = c.shouldExpand;
        pool.Initialisation(container);
        // Taken before any loan, to show that lending starts at the front of the stock.
        GameObject* first = pool.PoolObjectInStock().front().Get();
        EXPECT_EQ(pool.GetPooledObject(), first);
        EXPECT_FALSE(first->activeSelf());  // the caller shows it
        pool.GetPooledObject();
        pool.GetPooledObject();
        EXPECT_EQ(pool.GetPooledObject() != nullptr, c.fourthExists);
        EXPECT_EQ(pool.PoolObjectInUse().size(), c.fourthExists ? 4u : 3u);
        EXPECT_TRUE(pool.PoolObjectInStock().empty());
    }
}

TEST_F(PoolTest, AReturnedObjectIsParkedAndLentAgainOnlyOnce) {
    GameObject* tile = pool.GetPooledObject();
    tile->SetParent(board);
    tile->SetActive(true);
    tile->AddComponent<Marker>();

    pool.ReturnPooledObject(tile);
    // The repeated return must not list the tile twice: the stock ends at 3, not 4, otherwise two
    // borrowers could receive the same object. A null return is ignored.
    pool.ReturnPooledObject(tile);
    pool.ReturnPooledObject(nullptr);
    EXPECT_EQ(tile->Parent(), container);
    EXPECT_FALSE(tile->activeSelf());
    EXPECT_NE(tile->GetComponent<Marker>(), nullptr);  // a single return keeps what was added
    EXPECT_EQ(pool.PoolObjectInStock().size(), 3u);
    EXPECT_TRUE(pool.PoolObjectInUse().empty());
}

TEST_F(PoolTest, ReturnAllStripsTheComponentsAddedWhileLent) {
    GameObject* a = pool.GetPooledObject();
    GameObject* b = pool.GetPooledObject();
    for (GameObject* tile : {a, b}) {
        tile->SetParent(board);
        tile->SetActive(true);
    }
    // Only one tile gets the extra component. The factory's Image on the same tile must survive
    // the clean-up.
    a->AddComponent<Marker>();

    pool.ReturnAllPooledOjects();
    scene.Frame(kDt);  // removal lands at the end of the frame
    EXPECT_EQ(a->GetComponent<Marker>(), nullptr);
    EXPECT_NE(a->GetComponent<engine::Image>(), nullptr);
    for (GameObject* tile : {a, b}) {
        EXPECT_EQ(tile->Parent(), container);
        EXPECT_FALSE(tile->activeSelf());
    }
    EXPECT_EQ(pool.PoolObjectInStock().size(), 3u);
    EXPECT_TRUE(pool.PoolObjectInUse().empty());
}

TEST_F(PoolTest, AnObjectDestroyedByItsUserIsNeverLentAgain) {
    // One of the three idle tiles is gone, so with growth off two loans succeed and the third
    // gives null.
    pool.PoolObjectInStock().front()->Destroy();
    scene.Frame(kDt);
    pool.shouldExpand = false;
    EXPECT_NE(pool.GetPooledObject(), nullptr);
    EXPECT_NE(pool.GetPooledObject(), nullptr);
    EXPECT_EQ(pool.GetPooledObject(), nullptr);
}

TEST_F(PoolTest, ThePoolManagerFillsItsPoolsWhenCreated) {
    scene.BeginBuild();
    auto* manager = scene.CreateObject("pools")->AddComponent<PoolManager>();
    // The container, factory and amount have to be set before EndBuild, since the stock is
    // expected to be full right after it.
    manager->_tuiles.Container = container;
    manager->_tuiles._pool._objectToPool = pool._objectToPool;
    manager->_tuiles._pool._amountToPool = 5;
    scene.EndBuild();
    EXPECT_EQ(PoolManager::Instance(), manager);
    EXPECT_EQ(manager->Tuiles().Pool().PoolObjectInStock().size(), 5u);
    EXPECT_TRUE(manager->Sounds().Pool().PoolObjectInStock().empty());  // no container: left alone
}

}  // namespace
}  // namespace zorvic
