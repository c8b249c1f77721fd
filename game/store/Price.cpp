/*
 * Writes the price of the product the button names; the text stays as it was while the service
 * does not find that product.
 */
#include "game/store/Price.h"

#include "engine/ui/Text.h"
#include "game/store/IAPButton.h"
#include "sdk/Services.h"

namespace zorvic {

void Price::Refresh() {
    if (!_Product || !_Text) return;
    if (const sdk::Product* product = sdk::Services::Purchases().FindProduct(_Product->productId))
        _Text->SetText(sdk::DisplayPrice(product->metadata));
}

}  // namespace zorvic
