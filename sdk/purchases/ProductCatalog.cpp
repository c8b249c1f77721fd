/*
 * Turns catalogue definitions into the product list that purchase services answer from, with owned
 * products marked by their receipt.
 */
#include "sdk/purchases/ProductCatalog.h"

#include <algorithm>

namespace sdk {

void ProductCatalog::Load(const std::vector<ProductDefinition>& definitions) {
    // A reload starts from nothing, so receipts set earlier are gone and must be set again.
    products_.clear();
    for (const ProductDefinition& definition : definitions) {
        Product product;
        product.definition = definition;
        product.metadata = {LocalizePrice(definition.price), definition.title, definition.description,
                            definition.isoCurrencyCode};
        products_.push_back(std::move(product));
    }
    // Set even for an empty list: loaded means Load has run, not that products exist.
    loaded_ = true;
}

// The pointer leads into products_, so it must not be kept across a later Load.
const Product* ProductCatalog::Find(const std::string& id) const {
    auto found = std::find_if(products_.begin(), products_.end(), [&id](const Product& p) { return p.definition.id == id; });
    return found == products_.end() ? nullptr : &*found;
}

void ProductCatalog::SetReceipt(const std::string& id, const std::string& receipt) {
    for (Product& product : products_) {
        if (product.definition.id != id) continue;
        product.hasReceipt = true;
        product.receipt = receipt;
    }
}

}  // namespace sdk
