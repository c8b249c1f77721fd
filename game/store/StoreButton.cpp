/*
 * Makes a coin counter open the shop when pressed and keeps its text equal to the stored balance.
 * Awake secures a button before Start attaches the click to it; Start also subscribes to the
 * store's piece changes, and UpdateInfos reads the balance afresh each time.
 */
#include "game/store/StoreButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/GameRoot.h"
#include "game/store/StoreManager.h"

namespace zorvic {

void StoreButton::Awake() {
    _button = gameObject()->GetComponent<engine::Button>();
    if (_button) return;
    // A counter authored without a button still opens the shop: its pill takes the taps.
    _button = gameObject()->AddComponent<engine::Button>();
    if (auto* pill = gameObject()->GetComponent<engine::Image>()) {
        pill->raycastTarget = true;
        _button->targetGraphic = pill;
    }
}

void StoreButton::Start() {
    if (_button)
        _button->onClick += [] {
            if (GameRoot* controller = GameRoot::Instance()) controller->OpenBoutique();
        };
    if (StoreManager* store = StoreManager::Instance()) store->UpdatePieceAction += [this] { UpdateInfos(); };
    UpdateInfos();
}

void StoreButton::UpdateInfos() {
    StoreManager* store = StoreManager::Instance();
    // OnEnable can call this with no store present; the text then stays as it was.
    if (!_Text || !store) return;
    _Text->SetText("<sprite=\"database\" index=0>  " + std::to_string(store->Pieces()));
}

}  // namespace zorvic
