/*
 * Starts the purchase of productId on a tap; the id is read at the tap, not in Awake.
 */
#include "game/store/IAPButton.h"

#include "engine/ui/Button.h"
#include "sdk/Services.h"

namespace zorvic {

void IAPButton::Awake() {
    engine::Button::OnTap(gameObject(), [this] { sdk::Services::Purchases().InitiatePurchase(productId); });
}

}  // namespace zorvic
