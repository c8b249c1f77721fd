#pragma once
#include <string>
#include <vector>

#include "sdk/purchases/IPurchaseService.h"
#include "sdk/purchases/ProductCatalog.h"

namespace sdk {

// Purchases for tests: requests are recorded; the test completes the
// initialisation and each purchase.
class FakePurchaseService : public IPurchaseService {
public:
    void Initialize(std::vector<ProductDefinition> products) override { definitions = std::move(products); }
    bool IsInitialized() const override { return catalog_.IsLoaded(); }
    const Product* FindProduct(const std::string& id) const override { return catalog_.Find(id); }
    std::vector<Product> Products() const override { return catalog_.All(); }
    void InitiatePurchase(const std::string& productId) override { purchaseRequests.push_back(productId); }
    void RestorePurchases() override { ++restoreCalls; }

    // Test side.
    void CompleteInitialize();
    void FailInitialize(InitializationFailureReason reason) { InitializeFailed(reason); }
    // A non-consumable bought here carries its receipt from then on.
    void SucceedPurchase(const std::string& productId);
    void FailPurchase(const std::string& productId, PurchaseFailureReason reason) { PurchaseFailed(productId, reason); }

    std::vector<ProductDefinition> definitions;
    std::vector<std::string> purchaseRequests;
    int restoreCalls = 0;

private:
    ProductCatalog catalog_;
};

}  // namespace sdk
