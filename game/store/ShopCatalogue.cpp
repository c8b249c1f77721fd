/*
 * Reads the "products" resource into ShopProduct records. Load fetches the text and hands it to
 * Parse, which checks the outer shape and passes each entry to ReadProduct. ReadProduct throws on
 * a bad entry and Parse catches inside its loop, so a bad product is left out and the rest still
 * load.
 */
#include "game/store/ShopCatalogue.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Storage.h"

namespace zorvic {
namespace {

// Names must match exactly, case included: "item" gives nullopt, and ReadProduct then rejects the
// whole product.
std::optional<sdk::PayoutType> PayoutTypeNamed(const std::string& name) {
    if (name == "Other") return sdk::PayoutType::Other;
    if (name == "Currency") return sdk::PayoutType::Currency;
    if (name == "Item") return sdk::PayoutType::Item;
    if (name == "Resource") return sdk::PayoutType::Resource;
    return std::nullopt;
}

ShopProduct ReadProduct(const nlohmann::json& entry) {
    ShopProduct product;
    sdk::ProductDefinition& d = product.definition;
    // at() throws when the key is missing, which makes id and localizedPriceString required.
    // value() falls back to its default for a missing key, but still throws when the key holds the
    // wrong type.
    d.id = entry.at("id").get<std::string>();
    if (d.id.empty()) throw std::invalid_argument("empty id");
    const std::string type = entry.value("type", "Consumable");
    if (type != "Consumable" && type != "NonConsumable") throw std::invalid_argument("unknown type " + type);
    d.type = type == "NonConsumable" ? sdk::ProductType::NonConsumable : sdk::ProductType::Consumable;
    for (const auto& p : entry.value("payouts", nlohmann::json::array())) {
        sdk::PayoutDefinition payout;
        const auto kind = PayoutTypeNamed(p.value("type", "Other"));
        if (!kind) throw std::invalid_argument("unknown payout type");
        payout.type = *kind;
        payout.subtype = p.value("subtype", "");
        payout.quantity = p.value("quantity", 0.0);
        // Zero to 1,000,000 is accepted. A negative quantity would spend from the wallet when
        // StoreManager credits it, and NaN fails both comparisons, hence the separate finite test.
        if (!std::isfinite(payout.quantity) || payout.quantity < 0 || payout.quantity > 1e6)
            throw std::invalid_argument("payout quantity out of range");
        payout.data = p.value("data", "");
        d.payouts.push_back(payout);
    }
    d.price = entry.at("localizedPriceString").get<std::string>();
    d.isoCurrencyCode = entry.value("isoCurrencyCode", "EUR");
    product.titleKey = entry.value("titleKey", "");
    product.badgeKey = entry.value("badgeKey", "");
    return product;
}

}  // namespace

std::vector<ShopProduct> ShopCatalogue::Parse(const std::string& text) {
    std::vector<ShopProduct> products;
    // The last argument turns parse exceptions off: broken JSON gives a discarded value, which is
    // not an object and so fails the next check.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object() || !document.contains("products") || !document["products"].is_array()) {
        engine::Log::Error("Shop: products catalogue is not a JSON object with a products list");
        return products;
    }
    for (const auto& entry : document["products"]) {
        try {
            products.push_back(ReadProduct(entry));
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Shop: product skipped: ") + e.what());
        }
    }
    return products;
}

std::vector<ShopProduct> ShopCatalogue::Load() {
    const auto text = engine::Storage::ReadResourceText("products");
    if (!text) {
        engine::Log::Error("Shop: products catalogue missing: the shop sells nothing");
        return {};
    }
    return Parse(*text);
}

bool ShopCatalogue::RemovesAds(const sdk::ProductDefinition& definition) {
    // Both the type and the data must match, so "remove_ads" on a Currency payout does not count.
    for (const auto& payout : definition.payouts)
        if (payout.type == sdk::PayoutType::Other && payout.data == "remove_ads") return true;
    return false;
}

}  // namespace zorvic
