#pragma once
#include <string>
#include <vector>

#include "sdk/purchases/PurchaseTypes.h"

namespace sdk {

// The products a purchase service answers with, built from the game's
// catalogue entries.
class ProductCatalog {
public:
    void Load(const std::vector<ProductDefinition>& definitions);
    bool IsLoaded() const { return loaded_; }
    const Product* Find(const std::string& id) const;
    const std::vector<Product>& All() const { return products_; }
    // Marks an owned product; ignored for unknown ids.
    void SetReceipt(const std::string& id, const std::string& receipt);

private:
    bool loaded_ = false;
    std::vector<Product> products_;
};

}  // namespace sdk
