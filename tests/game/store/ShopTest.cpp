/*
 * Follows the shop from catalogue to wallet: cards filled from products, purchases credited once
 * per transaction, ad removal, the debug coin field, the video cooldown and catalogue parsing.
 * ShopTest gives its tests a store with three products and an initialised purchase service.
 * Purchases then go in through the fake service and come out as store balances and actions, while
 * cards are built by hand and filled by Initialize. The other tests need no products and build a
 * scene of their own where they need one.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Text.h"
#include "game/GameTestScene.h"
#include "game/common/PreferenceKeys.h"
#include "game/store/AddPieces.h"
#include "game/store/IAPButton.h"
#include "game/store/Package.h"
#include "game/store/ShopCatalogue.h"
#include "game/store/StoreManager.h"
#include "game/store/VideoCooldown.h"
#include "game/store/VideoInApp.h"
#include "sdk/Services.h"

namespace zorvic::test {
namespace {

// Every pack has the same price, so two cards' price texts can differ only by the currency sign.
sdk::ProductDefinition Pack(const std::string& id, std::vector<sdk::PayoutDefinition> payouts,
                            const std::string& currency = "EUR") {
    sdk::ProductDefinition d;
    d.id = id;
    d.payouts = std::move(payouts);
    d.price = "2.99";
    d.isoCurrencyCode = currency;
    return d;
}

class ShopTest : public ::testing::Test {
protected:
    ShopTest() {
        store = env.scene->CreateObject("store")->AddComponent<StoreManager>();
        // The products are set before the first frame, because that frame starts the purchase
        // service. The three packs cover the Currency, Resource, Item and Other payouts between
        // them.
        store->_Products = {
            {Pack("coins_trash", {{sdk::PayoutType::Currency, "", 500, ""}, {sdk::PayoutType::Resource, "", 3, ""}}),
             "", ""},
            {Pack("dollars", {{sdk::PayoutType::Item, "", 1.5, ""}}, "USD"), "", ""},
            {Pack("no_ads", {{sdk::PayoutType::Other, "", 1, "remove_ads"}}), "", ""}};
        env.Frames(1);  // the store starts the purchase service
        // The fake finishes its initialisation only when told to, so this has to follow the frame
        // that starts it.
        Fakes().purchases.CompleteInitialize();
    }

    static sdk::FakeServices Fakes() { return sdk::Services::Fakes(); }

    // Plain pointers to objects the scene made; coins is null on a card built without that text.
    struct Card {
        Package* package;
        engine::Text* price;
        engine::Text* coins;
        engine::Text* clues;
        engine::Text* trash;
    };
    // A card for the product, with the texts asked for; each starts "authored".
    Card MakeCard(const std::string& productId, bool withCoins = true) {
        engine::GameObject* go = env.scene->CreateObject(productId);
        auto* iap = go->AddComponent<IAPButton>();
        iap->productId = productId;
        // Each text starts as "authored", so a text that Initialize leaves alone can be told from
        // one it wrote.
        auto text = [&](const char* name) {
            auto* t = go->CreateChild(name)->AddComponent<engine::Text>();
            t->SetText("authored");
            return t;
        };
        Card c{go->AddComponent<Package>(), text("Price"), withCoins ? text("Coins") : nullptr, text("Clues"),
               text("Trash")};
        c.package->_iAPButton = iap;
        c.package->_Price = c.price;
        c.package->_Pieces = c.coins;
        c.package->_Indices = c.clues;
        c.package->_Poubelle = c.trash;
        return c;
    }

    GameTestScene env;
    StoreManager* store = nullptr;
};

TEST_F(ShopTest, ACardShowsEachPayoutItHasATextForAndThePriceInItsCurrency) {
    Card full = MakeCard("coins_trash");
    full.package->Initialize();
    // Currency 500 goes to the coin text and Resource 3 to the trash text. The pack has no Item
    // payout, so the clue text keeps its authored value.
    EXPECT_EQ(full.coins->text(), "x500");
    EXPECT_EQ(full.trash->text(), "x3");
    EXPECT_EQ(full.clues->text(), "authored");
    EXPECT_EQ(full.price->text(), "€ 2.99");

    // No coin text on this card: the coins are not shown anywhere.
    Card bare = MakeCard("coins_trash", false);
    bare.package->Initialize();
    EXPECT_EQ(bare.trash->text(), "x3");
    EXPECT_EQ(bare.clues->text(), "authored");

    Card dollars = MakeCard("dollars");
    dollars.package->Initialize();
    // An Item payout goes to the clue text, and its quantity may be a fraction.
    EXPECT_EQ(dollars.clues->text(), "x1.5");
    EXPECT_EQ(dollars.price->text(), "$ 2.99");

    // A product the service does not know leaves the card as authored.
    Card unknown = MakeCard("gone");
    unknown.package->Initialize();
    EXPECT_EQ(unknown.price->text(), "authored");
}

TEST(PackageTextTest, QuantitiesHaveNoTrailingZerosAndTheCulturesSeparator) {
    struct Case {
        const char* lang;
        double quantity;
        const char* text;
    };
    // 2.50 loses its last zero, French writes 1.5 with a comma, and 1000 gets no thousands
    // separator.
    for (const Case c : {Case{"en", 500, "x500"}, Case{"en", 2.50, "x2.5"}, Case{"fr", 1.5, "x1,5"},
                         Case{"fr", 1000, "x1000"}}) {
        // The language is given when the scene is built, so each case needs a scene of its own.
        GameTestScene env({}, c.lang);
        EXPECT_EQ(Package::QuantityText(c.quantity), c.text) << c.lang << " " << c.quantity;
    }
}

TEST_F(ShopTest, APurchaseDeliveredAgainIsCreditedOnceEvenAfterARestart) {
    int processed = 0;
    store->PurchaseAction += [&] { ++processed; };
    // The receipt is kept so that the very same transaction can be delivered again further down.
    const std::string receipt = Fakes().purchases.SucceedPurchase("coins_trash");
    EXPECT_EQ(store->Pieces(), 500);
    EXPECT_EQ(store->Trash(), 3);
    EXPECT_EQ(processed, 1);
    // ASSERT, because the next line reads the first confirmed transaction.
    ASSERT_EQ(Fakes().purchases.confirmed.size(), 1u);
    const std::string transaction = Fakes().purchases.confirmed[0];

    // The game died before the store heard of the confirmation: the store
    // delivers the same transaction to the next run's wallet.
    store->gameObject()->Destroy();
    env.Frames(1);
    store = env.scene->CreateObject("store again")->AddComponent<StoreManager>();
    // Lets the new store start before the old transaction reaches it.
    env.Frames(1);
    Fakes().purchases.Redeliver("coins_trash", receipt);
    // This is a new StoreManager, so the 500 coins come from what was saved and not from the old
    // object. Had the delivery been credited again, the balance would be 1000.
    EXPECT_EQ(store->Pieces(), 500);
    EXPECT_EQ(store->Trash(), 3);
    EXPECT_EQ(processed, 1);
    EXPECT_EQ(Fakes().purchases.confirmed.back(), transaction);

    // A new purchase of the same pack is a new transaction.
    Fakes().purchases.SucceedPurchase("coins_trash");
    // 500 from the first transaction and 500 from this one: repeats are recognised by transaction,
    // not by product.
    EXPECT_EQ(store->Pieces(), 1000);
}

TEST_F(ShopTest, AFailedPurchaseCreditsNothing) {
    // A failed purchase must leave both the wallet and the list of confirmed transactions
    // untouched.
    Fakes().purchases.FailPurchase("coins_trash", sdk::PurchaseFailureReason::UserCancelled);
    EXPECT_EQ(store->Pieces(), 0);
    EXPECT_TRUE(Fakes().purchases.confirmed.empty());
}

TEST_F(ShopTest, BuyingAdRemovalRemovesTheAdsOnce) {
    int removed = 0;
    store->AdsRemoveAction += [&] { ++removed; };
    const std::string receipt = Fakes().purchases.SucceedPurchase("no_ads");
    EXPECT_TRUE(store->Adsremoved());
    EXPECT_EQ(removed, 1);
    // The same receipt again must not raise the action a second time, so listeners hear of one
    // purchase once.
    Fakes().purchases.Redeliver("no_ads", receipt);
    EXPECT_EQ(removed, 1);
}

TEST(AddPiecesTest, TheDebugFieldAddsWholeNumbersAndNeverGoesBelowZero) {
    GameTestScene env;
    auto* store = env.scene->CreateObject("store")->AddComponent<StoreManager>();
    auto* field = env.scene->CreateObject("field")->AddComponent<AddPieces>();
    store->AddOrUsePieces(10);
    struct Case {
        const char* typed;
        int coins;
    };
    // The cases share one balance and depend on their order. From 10, "-20" would give -10 and is
    // refused; "abc", "5.5" and the empty text are not whole numbers and change nothing; "+15"
    // gives 25 and "-25" exactly 0. The last number does not fit an int and is dropped.
    for (const Case c : {Case{"-20", 10}, Case{"abc", 10}, Case{"5.5", 10}, Case{"", 10}, Case{"+15", 25},
                         Case{"-25", 0}, Case{"99999999999", 0}}) {
        field->Apply(c.typed);
        EXPECT_EQ(store->Pieces(), c.coins) << c.typed;
    }
}

class VideoCooldownTest : public ::testing::Test {
protected:
    // With a clock that stands still, the time between storing a moment and asking about it is
    // exactly zero. On a running clock the 86400 case could slip past the limit. The clock is
    // global, so the destructor puts the system one back for later tests.
    VideoCooldownTest() { engine::Clock::UseTestClock(1'700'000'000'000); }
    ~VideoCooldownTest() override { engine::Clock::UseSystemClock(); }

    GameTestScene env;
    VideoInApp* offer = env.scene->CreateObject("offer")->AddComponent<VideoInApp>();
};

TEST_F(VideoCooldownTest, TheOfferComesBackOnlyStrictlyAfterTheCooldown) {
    EXPECT_TRUE(offer->CanBeActivate());  // never watched
    struct Case {
        long long secondsAgo;
        bool available;
    };
    // The cooldown is 86400 seconds, one day: at exactly that age the offer is still blocked, and
    // one second more opens it.
    for (const Case c : {Case{0, false}, Case{86400, false}, Case{86401, true}}) {
        // The stored value is in local clock ticks, so the age in seconds is converted before it
        // is taken off.
        Prefs::SetTicks(PrefKey::StoreVideo, engine::Clock::LocalTicks() - c.secondsAgo * engine::Clock::kTicksPerSecond);
        EXPECT_EQ(offer->CanBeActivate(), c.available) << c.secondsAgo;
    }
    // A broken stored time counts as never watched rather than blocking the offer.
    Prefs::Set(PrefKey::StoreVideo, "soon");
    EXPECT_TRUE(offer->CanBeActivate());
}

TEST(ShopCatalogueTest, BrokenEntriesAreSkippedAndTheRestSold) {
    GameTestScene env;
    // Only the first entry is sound. The others have an empty id, an unknown payout type, a
    // negative quantity and no price, and each is dropped without stopping the parse.
    const auto products = ShopCatalogue::Parse(R"({"products": [
        {"id": "ok", "payouts": [{"type": "Currency", "quantity": 300}], "localizedPriceString": "0.99"},
        {"id": "", "localizedPriceString": "1"},
        {"id": "bad kind", "payouts": [{"type": "Gems", "quantity": 1}], "localizedPriceString": "1"},
        {"id": "negative", "payouts": [{"type": "Currency", "quantity": -5}], "localizedPriceString": "1"},
        {"id": "no price"}
    ]})");
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(products[0].definition.id, "ok");
    // Text that is not JSON, or whose root is not an object, gives an empty list.
    EXPECT_TRUE(ShopCatalogue::Parse("not json").empty());
    EXPECT_TRUE(ShopCatalogue::Parse("[1, 2]").empty());
}

TEST(CooldownClockTest, ShowsHoursMinutesAndSeconds) {
    // Hours are not padded and do not roll over into days, so 86400 shows 24 hours; 3661 is 3600 +
    // 60 + 1. A negative time shows as zero.
    const std::pair<long long, const char*> cases[] = {{0, "0:00:00"}, {59, "0:00:59"}, {3661, "1:01:01"},
                                                        {86400, "24:00:00"}, {-5, "0:00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(VideoCooldown::Clock(seconds), text) << seconds;
}

}  // namespace
}  // namespace zorvic::test
