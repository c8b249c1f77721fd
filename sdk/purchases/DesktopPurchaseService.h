#pragma once
#include <map>
#include <optional>
#include <string>

#include "sdk/core/Deferred.h"
#include "sdk/overlay/OverlayHost.h"
#include "sdk/purchases/IPurchaseService.h"
#include "sdk/purchases/ProductCatalog.h"
#include "sdk/purchases/PurchaseSheet.h"

namespace sdk {

// A test store: every purchase asks for confirmation on a sheet drawn over
// the game; Buy succeeds, Cancel fails with UserCancelled. purchases.json in
// the data folder keeps the owned non-consumables and every paid purchase
// the game has not confirmed yet: it is written before the purchase is
// delivered, and what it holds is delivered again at the next start, so a
// crash between paying and crediting loses nothing.
class DesktopPurchaseService : public IPurchaseService {
public:
    static constexpr const char* kFile = "purchases.json";

    void Initialize(std::vector<ProductDefinition> products) override;
    bool IsInitialized() const override { return catalog_.IsLoaded(); }
    const Product* FindProduct(const std::string& id) const override { return catalog_.Find(id); }
    std::vector<Product> Products() const override { return catalog_.All(); }
    void InitiatePurchase(const std::string& productId) override;
    void RestorePurchases() override;
    void ConfirmPendingPurchase(const std::string& transactionId) override;

    // Texts of the confirm sheet; English until the game gives its own.
    void SetSheetTexts(PurchaseSheet::Texts texts) { texts_ = std::move(texts); }

private:
    std::optional<PurchaseFailureReason> Refusal(const std::string& productId) const;
    void Finish(bool bought);
    std::string NewReceipt(const std::string& productId);
    void Load();
    bool Save() const;
    void DeliverUnconfirmed();

    struct Delivery {
        std::string productId;
        std::string receipt;
    };

    ProductCatalog catalog_;
    std::map<std::string, std::string> owned_;        // product id -> receipt
    std::map<std::string, Delivery> unconfirmed_;     // transaction id -> purchase
    std::string pending_;                             // product on the sheet
    long long transactions_ = 0;
    PurchaseSheet::Texts texts_;
    OverlayHost sheet_{"StoreSheet"};
    Deferred deferred_;
};

}  // namespace sdk
