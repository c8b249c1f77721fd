#pragma once
#include <string>
#include <vector>

#include "sdk/purchases/PurchaseTypes.h"

namespace zorvic {

// One product of the shop: what the purchase service sells, and how its
// card is titled and flagged.
struct ShopProduct {
    sdk::ProductDefinition definition;
    std::string titleKey;
    std::string badgeKey;  // empty: no badge
};

// The shop's products, read from assets/products.json.
class ShopCatalogue {
public:
    // The shipped catalogue; empty (and logged) when missing or unreadable.
    static std::vector<ShopProduct> Load();
    // A catalogue text; entries that are not products are skipped with a log line.
    static std::vector<ShopProduct> Parse(const std::string& text);
    // Whether buying the product removes the ads.
    static bool RemovesAds(const sdk::ProductDefinition& definition);
};

}  // namespace zorvic
