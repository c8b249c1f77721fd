/*
 * Wires two buttons: one opens URL in the browser, falling back to the configured product site,
 * the other opens the settings panel if a GameRoot exists.
 */
#include "game/presentation/ButtonOpenURL.h"

#include "engine/platform/Shell.h"
#include "engine/ui/Button.h"
#include "game/common/GameRoot.h"
#include "game/common/GameSettings.h"

namespace zorvic {

void ButtonOpenURL::Awake() {
    if (URL.empty()) URL = GameSettings::ProductSite();
    // URL is read at the tap, so a later change takes effect.
    engine::Button::OnTap(gameObject(), [this] { engine::Shell::OpenUrl(URL); });
}

void ButtonOpenSetting::Start() {
    engine::Button::OnTap(gameObject(), [] {
        if (GameRoot* controller = GameRoot::Instance()) controller->OpenSetting();
    });
}

}  // namespace zorvic
