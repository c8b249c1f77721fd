#pragma once
#include <string>
#include <vector>

namespace sdk {

enum class ProductType { Consumable, NonConsumable };

enum class PayoutType { Other = 0, Currency = 1, Item = 2, Resource = 3 };

// One good a product hands over (500 coins, 3 trash jokers...).
struct PayoutDefinition {
    PayoutType type = PayoutType::Other;
    std::string subtype;
    double quantity = 0;
    std::string data;
};

// A catalogue entry. title, description and price are what a store without
// a catalogue of its own (the desktop test store) shows and answers with.
struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::vector<PayoutDefinition> payouts;
    std::string title;
    std::string description;
    std::string price;  // localized price text, e.g. "1,99"
};

struct ProductMetadata {
    std::string localizedPriceString;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
};

struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = true;
    // Non-consumables the player owns carry their receipt.
    bool hasReceipt = false;
    std::string receipt;
};

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

const char* InitializationFailureReasonName(InitializationFailureReason reason);
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);

}  // namespace sdk
