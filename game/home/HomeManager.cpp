#include "game/home/HomeManager.h"

#include "engine/ui/Button.h"
#include "game/shell/GameController.h"

namespace zorvic {

namespace {
void Wire(engine::GameObject* go, std::function<void()> fn) {
    if (!go) return;
    if (auto* b = go->GetComponent<engine::Button>()) b->onClick += std::move(fn);
}
}  // namespace

void HomeManager::Start() {
    Wire(_SoloButton, [] { GameController::Instance()->OpenSoloHome(false); });
    Wire(_TournamentButton, [] { GameController::Instance()->OpenTournamentHome(); });
    Wire(_SettingsButton, [] { GameController::Instance()->OpenSetting(); });
    Wire(_ShopButton, [] { GameController::Instance()->OpenBoutique(); });
}

}  // namespace zorvic
