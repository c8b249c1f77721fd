#pragma once
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "sdk/purchases/PurchaseTypes.h"

namespace sdk {

// In-app purchases. Events fire on the main thread.
class IPurchaseService {
public:
    virtual ~IPurchaseService() = default;

    engine::Action<> Initialized;
    engine::Action<InitializationFailureReason> InitializeFailed;
    // (product id, receipt). Also sent for each owned non-consumable on
    // restore, and again at each start for every purchase the game has not
    // confirmed yet, as real stores do with pending purchases.
    engine::Action<std::string, std::string> PurchaseSucceeded;
    engine::Action<std::string, PurchaseFailureReason> PurchaseFailed;
    // Whether the restore went through.
    engine::Action<bool> RestoreFinished;

    virtual void Initialize(std::vector<ProductDefinition> products) = 0;
    // The store controller is ready and lists its products.
    virtual bool IsInitialized() const = 0;
    // Null when unknown or before initialisation.
    virtual const Product* FindProduct(const std::string& id) const = 0;
    virtual std::vector<Product> Products() const = 0;
    virtual void InitiatePurchase(const std::string& productId) = 0;
    virtual void RestorePurchases() = 0;
    // The game has credited this transaction (ReceiptTransactionId of its
    // receipt): it is not delivered again.
    virtual void ConfirmPendingPurchase(const std::string& transactionId) = 0;
};

}  // namespace sdk
