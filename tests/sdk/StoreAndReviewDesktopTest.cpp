/*
 * Plays a shopper and a reviewer against the desktop purchase and review services, pressing the
 * buttons they put on a scene canvas. Each store test builds a service over a data folder that
 * lasts for the whole test, so calling Start again stands for the next run of the game. Clicks and
 * failures are followed by one frame before the outcome is checked. The purchase handlers write
 * down what arrives, and the tests compare those lists in order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SdkTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/purchases/DesktopPurchaseService.h"
#include "sdk/review/DesktopReviewService.h"

using namespace sdk;

namespace {

class StoreDesktopTest : public ::testing::Test {
protected:
    // The handlers go on before Initialize, so that a paid but unconfirmed purchase delivered
    // during start-up is not missed. In "store = Start()" the new service is built and initialized
    // while the old one still exists; the old one is destroyed only by the assignment.
    std::unique_ptr<DesktopPurchaseService> Start() {
        auto store = std::make_unique<DesktopPurchaseService>();
        DesktopPurchaseService* raw = store.get();
        store->PurchaseSucceeded += [this, raw](const std::string& id, const std::string& receipt) {
            outcomes.push_back(id + " bought");
            EXPECT_FALSE(receipt.empty());
            receipts.push_back(receipt);
            // The game confirms once it has credited; a crash before that never confirms.
            if (!crashBeforeCrediting) raw->ConfirmPendingPurchase(ReceiptTransactionId(receipt));
        };
        store->PurchaseFailed += [this](const std::string& id, PurchaseFailureReason reason) {
            outcomes.push_back(id + " " + PurchaseFailureReasonName(reason));
        };
        store->Initialize({{"coins_500", ProductType::Consumable, {{PayoutType::Currency, "", 500, ""}}, "500 coins", "", "1,99"},
                           {"no_ads", ProductType::NonConsumable, {}, "No more ads", "", "3,99"}});
        driver.Frames(1);
        return store;
    }
    // The ASSERT leaves only this helper, not the calling test, so after a missing button the test
    // goes on and its own checks may fail too.
    void Tap(const std::string& buttonName) {
        engine::GameObject* object = driver.Find(buttonName);
        ASSERT_NE(object, nullptr) << buttonName;
        object->GetComponent<engine::Button>()->onClick.Invoke();
        driver.Frames(1);
    }

    sdktest::SceneDriver driver;
    sdktest::TempDataDir data;
    std::vector<std::string> outcomes;
    std::vector<std::string> receipts;
    // Read each time a purchase arrives, so a test can change it between runs, or on a store that
    // has already started.
    bool crashBeforeCrediting = false;
};

TEST_F(StoreDesktopTest, BuyConfirmsAndOwnedProductsAreKeptAcrossRuns) {
    auto store = Start();
    ASSERT_TRUE(store->IsInitialized());
    EXPECT_EQ(store->FindProduct("coins_500")->metadata.localizedPriceString, "1,99");

    store->InitiatePurchase("no_ads");
    // No frame has run since InitiatePurchase, so the sheet must be on the canvas by the time that
    // call returns.
    const std::string message = driver.Find("Message")->GetComponent<engine::Text>()->text();
    EXPECT_NE(message.find("No more ads"), std::string::npos);
    EXPECT_NE(message.find("3,99"), std::string::npos);
    EXPECT_EQ(driver.LastOnCanvas()->name(), "StoreSheet");
    Tap("BuyButton");
    EXPECT_EQ(outcomes, (std::vector<std::string>{"no_ads bought"}));
    EXPECT_EQ(driver.Find("PurchaseSheet"), nullptr);

    outcomes.clear();
    store = Start();
    EXPECT_TRUE(store->FindProduct("no_ads")->hasReceipt);
    EXPECT_FALSE(store->FindProduct("coins_500")->hasReceipt);
    // Neither request needs a tap: one product is already owned and the other is not in the
    // catalogue. The failures must arrive in the order of the requests.
    store->InitiatePurchase("no_ads");
    store->InitiatePurchase("unknown");
    driver.Frames(1);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"no_ads DuplicateTransaction", "unknown ProductUnavailable"}));
}

TEST_F(StoreDesktopTest, CancelFailsWithUserCancelledAndRecordsNothing) {
    auto store = Start();
    store->InitiatePurchase("no_ads");
    // Asked for while the first sheet is still open. Its refusal comes in the frame before the
    // tap, which is why it stands ahead of the cancellation in the list.
    store->InitiatePurchase("coins_500");
    driver.Frames(1);
    Tap("CancelButton");
    EXPECT_EQ(outcomes, (std::vector<std::string>{"coins_500 ExistingPurchasePending", "no_ads UserCancelled"}));
    EXPECT_FALSE(engine::Storage::Exists(data.File(DesktopPurchaseService::kFile)));
    EXPECT_FALSE(store->FindProduct("no_ads")->hasReceipt);
}

TEST_F(StoreDesktopTest, APaidPurchaseIsDeliveredAgainAtEachStartUntilConfirmed) {
    auto store = Start();
    crashBeforeCrediting = true;
    store->InitiatePurchase("coins_500");
    Tap("BuyButton");
    ASSERT_EQ(receipts.size(), 1u);
    const std::string paid = receipts[0];

    // The game died before crediting: the next start delivers the same transaction.
    receipts.clear();
    store = Start();
    EXPECT_EQ(receipts, std::vector<std::string>{paid});

    // Credited and confirmed this time: later starts deliver nothing, and a
    // new purchase is a new transaction.
    crashBeforeCrediting = false;
    receipts.clear();
    // The purchase is still unconfirmed on disk, so this start delivers it once more; the handler
    // now confirms it, and only the start after this one is silent.
    store = Start();
    EXPECT_EQ(receipts, std::vector<std::string>{paid});
    receipts.clear();
    store = Start();
    EXPECT_TRUE(receipts.empty());
    store->InitiatePurchase("coins_500");
    Tap("BuyButton");
    ASSERT_EQ(receipts.size(), 1u);
    EXPECT_NE(ReceiptTransactionId(receipts[0]), ReceiptTransactionId(paid));
}

TEST_F(StoreDesktopTest, UnreadablePurchaseRecordIsKeptAside) {
    const std::string path = data.File(DesktopPurchaseService::kFile);
    ASSERT_TRUE(engine::Storage::WriteFileAtomic(path, "{\"owned\": [ broken"));
    auto store = Start();
    EXPECT_TRUE(store->IsInitialized());
    EXPECT_EQ(engine::Storage::ReadFile(path + ".unreadable"), "{\"owned\": [ broken");
}

TEST(ReviewDesktopTest, RateCompletesLaterFailsAndTicketsServeOnce) {
    sdktest::SceneDriver driver;
    DesktopReviewService review;
    auto tap = [&driver](const char* name) {
        driver.Find(name)->GetComponent<engine::Button>()->onClick.Invoke();
        driver.Frames(1);
    };

    // The result is read with no frame in between, so a ticket request has to be complete when it
    // returns, unlike the launch below, which waits for a tap.
    const ReviewTicketResult first = review.RequestReviewFlow().Result();
    ASSERT_TRUE(first.ok);
    engine::Task<ReviewResult> rated = review.LaunchReviewFlow(first.ticket);
    EXPECT_FALSE(rated.IsReady());
    ASSERT_NE(driver.Find("ReviewCard"), nullptr);
    tap("RateButton");
    ASSERT_TRUE(rated.IsReady());
    EXPECT_TRUE(rated.Result().ok);
    EXPECT_EQ(driver.Find("ReviewCard"), nullptr);

    // No card is tapped here: a spent ticket must give a finished, failed result at once.
    const ReviewResult reused = review.LaunchReviewFlow(first.ticket).Result();
    EXPECT_FALSE(reused.ok);
    EXPECT_FALSE(reused.error.empty());

    engine::Task<ReviewResult> later = review.LaunchReviewFlow(review.RequestReviewFlow().Result().ticket);
    tap("LaterButton");
    ASSERT_TRUE(later.IsReady());
    EXPECT_FALSE(later.Result().ok);
    EXPECT_EQ(later.Result().error, "Later");
}

}  // namespace
