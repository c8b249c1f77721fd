#include "game/home/WinSoloView.h"

#include "engine/ui/Button.h"
#include "game/content/LevelManager.h"
#include "game/shell/GameController.h"
#include "game/store/StoreManager.h"

namespace zorvic {

void WinSoloView::Start() {
    if (_NextButton)
        if (auto* b = _NextButton->GetComponent<engine::Button>())
            b->onClick += [this] {
                UnActivate();
                GameController::Instance()->LaunchGame();
            };
    if (_HomeButton)
        if (auto* b = _HomeButton->GetComponent<engine::Button>())
            b->onClick += [this] {
                UnActivate();
                GameController::Instance()->OpenSoloHome(false);
            };
}

void WinSoloView::Activate(int reward) {
    _reward = reward;
    Show();
    if (_RewardText) _RewardText->SetText("+" + std::to_string(reward));
    if (StoreManager::Instance()) StoreManager::Instance()->AddOrUsePieces(reward);
}

void WinSoloView::UnActivate() { Hide(); }

}  // namespace zorvic
