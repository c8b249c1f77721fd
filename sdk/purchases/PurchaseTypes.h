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
    std::string price;  // price text with a '.' decimal point, e.g. "1.99"
    std::string isoCurrencyCode = "EUR";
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

// The transaction a receipt stands for: its "TransactionID" member, or the
// whole text when the receipt is not such a JSON object.
std::string ReceiptTransactionId(const std::string& receipt);

// A price text with the decimal separator of the current culture
// ("1.99" reads "1,99" in French).
std::string LocalizePrice(const std::string& price);

// The price as a label shows it: the currency's sign, a space and the
// localized price ("€ 1,99"); an unknown currency shows its code.
std::string DisplayPrice(const ProductMetadata& metadata);

const char* InitializationFailureReasonName(InitializationFailureReason reason);
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);

}  // namespace sdk
