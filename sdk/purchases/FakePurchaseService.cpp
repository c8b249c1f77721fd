#include "sdk/purchases/FakePurchaseService.h"

namespace sdk {

void FakePurchaseService::CompleteInitialize() {
    catalog_.Load(definitions);
    Initialized();
}

void FakePurchaseService::SucceedPurchase(const std::string& productId) {
    const std::string receipt = "fake-receipt-" + productId;
    const Product* product = catalog_.Find(productId);
    if (product && product->definition.type == ProductType::NonConsumable) catalog_.SetReceipt(productId, receipt);
    PurchaseSucceeded(productId, receipt);
}

}  // namespace sdk
