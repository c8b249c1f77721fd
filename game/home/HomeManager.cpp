#include "game/home/HomeManager.h"

#include "engine/ui/Button.h"
#include "game/shell/GameController.h"

namespace zorvic {

void HomeManager::Start() {
    engine::Button::OnTap(_SoloButton, [] { GameController::Instance()->OpenSoloHome(false); });
    engine::Button::OnTap(_TournamentButton, [] { GameController::Instance()->OpenTournamentHome(); });
    engine::Button::OnTap(_SettingsButton, [] { GameController::Instance()->OpenSetting(); });
    engine::Button::OnTap(_ShopButton, [] { GameController::Instance()->OpenBoutique(); });
}

}  // namespace zorvic
