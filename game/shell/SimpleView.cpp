/*
 * Connects the back button to a virtual OnBack, which by default hides this view and then opens
 * the home screen.
 */
#include "game/shell/SimpleView.h"

#include "engine/ui/Button.h"
#include "game/shell/GameController.h"

namespace zorvic {

void SimpleView::Start() {
    engine::Button::OnTap(_BackButton, [this] { OnBack(); });
}

void SimpleView::OnBack() {
    Hide();
    GameController::Instance()->OpenHome();
}

}  // namespace zorvic
