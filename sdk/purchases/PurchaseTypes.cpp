/*
 * Helpers that turn purchase data into text: the transaction id inside a receipt, prices for the
 * player, and names for the failure enums. Prices pass through two steps. LocalizePrice adapts the
 * separator when the catalogue is loaded, and DisplayPrice later puts the currency sign in front
 * of that stored text.
 */
#include "sdk/purchases/PurchaseTypes.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Culture.h"

namespace sdk {

std::string ReceiptTransactionId(const std::string& receipt) {
    // With exceptions switched off, malformed text gives a discarded value that is not an object,
    // so it takes the fallback below. A TransactionID that is not a string ends there too.
    const nlohmann::json parsed = nlohmann::json::parse(receipt, nullptr, false);
    if (parsed.is_object()) {
        const auto it = parsed.find("TransactionID");
        if (it != parsed.end() && it->is_string()) return it->get<std::string>();
    }
    return receipt;
}

std::string LocalizePrice(const std::string& price) {
    // English-speaking cultures write a decimal point, the game's other languages a comma.
    const std::string language = engine::Culture::CurrentTwoLetter();
    if (language == "en") return price;
    std::string localized = price;
    // Each point is replaced, so the price may hold one only as its decimal separator.
    for (char& c : localized)
        if (c == '.') c = ',';
    return localized;
}

std::string DisplayPrice(const ProductMetadata& metadata) {
    static const std::pair<const char*, const char*> kSigns[] = {
        {"EUR", "€"}, {"USD", "$"}, {"GBP", "£"}, {"JPY", "¥"}, {"BRL", "R$"}, {"CHF", "CHF"}};
    // The code itself is the default sign: EUR gives "€ 1,99", while an unlisted code such as SEK
    // gives "SEK 1,99".
    std::string sign = metadata.isoCurrencyCode;
    for (const auto& [code, symbol] : kSigns)
        if (metadata.isoCurrencyCode == code) sign = symbol;
    // Without a currency code the price stands alone, with no leading space.
    if (sign.empty()) return metadata.localizedPriceString;
    return sign + " " + metadata.localizedPriceString;
}

const char* InitializationFailureReasonName(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    return "Unknown";
}

// The switch has no default, so compilers can warn when a new enumerator lacks a name; the last
// return catches values outside the enum.
const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

}  // namespace sdk
