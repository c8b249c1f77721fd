#pragma once
#include <map>
#include <optional>
#include <string>

#include "sdk/core/Deferred.h"
#include "sdk/overlay/OverlayHost.h"
#include "sdk/purchases/IPurchaseService.h"
#include "sdk/purchases/ProductCatalog.h"

namespace sdk {

// A test store: every purchase asks for confirmation on a sheet drawn over
// the game; Buy succeeds, Cancel fails with UserCancelled. Owned
// non-consumables are kept in purchases.json in the data folder.
class DesktopPurchaseService : public IPurchaseService {
public:
    static constexpr const char* kFile = "purchases.json";

    void Initialize(std::vector<ProductDefinition> products) override;
    bool IsInitialized() const override { return catalog_.IsLoaded(); }
    const Product* FindProduct(const std::string& id) const override { return catalog_.Find(id); }
    std::vector<Product> Products() const override { return catalog_.All(); }
    void InitiatePurchase(const std::string& productId) override;
    void RestorePurchases() override;

private:
    std::optional<PurchaseFailureReason> Refusal(const std::string& productId) const;
    void Finish(bool bought);
    std::string NewReceipt(const std::string& productId);
    void LoadOwned();
    void SaveOwned() const;

    ProductCatalog catalog_;
    std::map<std::string, std::string> owned_;  // product id -> receipt
    std::string pending_;
    int transactions_ = 0;
    OverlayHost sheet_{"StoreSheet"};
    Deferred deferred_;
};

}  // namespace sdk
