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
    void ConfirmPendingPurchase(const std::string& transactionId) override { confirmed.push_back(transactionId); }

    // Test side.
    void CompleteInitialize();
    void FailInitialize(InitializationFailureReason reason) { InitializeFailed(reason); }
    // A non-consumable bought here carries its receipt from then on. Each
    // purchase is a new transaction; the receipt is returned.
    std::string SucceedPurchase(const std::string& productId);
    // Delivers a purchase again, as a store does until it is confirmed.
    void Redeliver(const std::string& productId, const std::string& receipt) { PurchaseSucceeded(productId, receipt); }
    void FailPurchase(const std::string& productId, PurchaseFailureReason reason) { PurchaseFailed(productId, reason); }

    std::vector<ProductDefinition> definitions;
    std::vector<std::string> purchaseRequests;
    int restoreCalls = 0;
    std::vector<std::string> confirmed;  // transaction ids

private:
    ProductCatalog catalog_;
    int transactions_ = 0;
};

}  // namespace sdk
