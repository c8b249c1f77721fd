#include "game/shell/SimpleView.h"

#include "engine/ui/Button.h"
#include "game/shell/GameController.h"

namespace zorvic {

void SimpleView::Start() {
    if (!_BackButton) return;
    if (auto* b = _BackButton->GetComponent<engine::Button>()) b->onClick += [this] { OnBack(); };
}

void SimpleView::OnBack() {
    Hide();
    GameController::Instance()->OpenHome();
}

}  // namespace zorvic
