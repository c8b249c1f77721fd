/*
 * Fills a shop card from the product its button names: each payout quantity goes to the text for
 * its type, then the price is written.
 */
#include "game/store/Package.h"

#include <charconv>
#include <cmath>

#include "engine/platform/Culture.h"
#include "engine/ui/Text.h"
#include "game/store/IAPButton.h"
#include "sdk/Services.h"

namespace zorvic {

std::string Package::QuantityText(double quantity) {
    // Shortest round-trip digits: no trailing zeros, no exponent for the sizes a pack holds.
    char digits[32];
    // Without a precision, to_chars writes the fewest digits that read back exactly: 500.0 gives
    // "500" and 1.5 gives "1.5". A number that does not fit in the buffer sets ec, and "0" is
    // used.
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, quantity, std::chars_format::fixed);
    std::string text = ec == std::errc() ? std::string(digits, end) : "0";
    // Any language other than English gets a decimal comma, so 1.5 ends as "x1,5".
    if (engine::Culture::CurrentTwoLetter() != "en")
        for (char& c : text)
            if (c == '.') c = ',';
    return "x" + text;
}

void Package::Initialize() {
    if (!_iAPButton) return;
    const sdk::Product* product = sdk::Services::Purchases().FindProduct(_iAPButton->productId);
    if (!product) return;
    for (const sdk::PayoutDefinition& payout : product->definition.payouts) {
        engine::Text* text = nullptr;
        switch (payout.type) {
            case sdk::PayoutType::Currency: text = _Pieces; break;
            case sdk::PayoutType::Item: text = _Indices; break;
            case sdk::PayoutType::Resource: text = _Poubelle; break;
            // This type has no text on the card, so its quantity is not shown.
            case sdk::PayoutType::Other: break;
        }
        if (text) text->SetText(QuantityText(payout.quantity));
    }
    if (_Price) _Price->SetText(sdk::DisplayPrice(product->metadata));
}

}  // namespace zorvic
