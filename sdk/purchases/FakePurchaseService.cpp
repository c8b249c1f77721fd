/*
 * Lets a test play the store: it ends initialisation or a purchase itself, and the catalogue is
 * brought up to date before the matching event fires.
 */
#include "sdk/purchases/FakePurchaseService.h"

namespace sdk {

void FakePurchaseService::CompleteInitialize() {
    catalog_.Load(definitions);
    Initialized();
}

std::string FakePurchaseService::SucceedPurchase(const std::string& productId) {
    // The counter rises first, so receipts start at fake-1 and buying the same product twice gives
    // two different transaction ids.
    const std::string receipt =
        R"({"Store":"Fake","TransactionID":"fake-)" + std::to_string(++transactions_) + R"(","Payload":")" + productId + R"("})";
    const Product* product = catalog_.Find(productId);
    if (product && product->definition.type == ProductType::NonConsumable) catalog_.SetReceipt(productId, receipt);
    PurchaseSucceeded(productId, receipt);
    return receipt;
}

}  // namespace sdk
