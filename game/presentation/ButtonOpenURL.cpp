/*
 * Connects taps to two actions: opening a web address, and opening the settings panel when a game
 * controller exists.
 */
#include "game/presentation/ButtonOpenURL.h"

#include "engine/platform/Shell.h"
#include "engine/ui/Button.h"
#include "game/shell/GameController.h"
#include "game/shell/GameSettings.h"

namespace zorvic {

void ButtonOpenURL::Awake() {
    // An address set beforehand wins over the setting.
    if (URL.empty()) URL = GameSettings::ProductSite();
    engine::Button::OnTap(gameObject(), [this] { engine::Shell::OpenUrl(URL); });
}

void ButtonOpenSetting::Start() {
    engine::Button::OnTap(gameObject(), [] {
        if (GameController* controller = GameController::Instance()) controller->OpenSetting();
    });
}

}  // namespace zorvic
