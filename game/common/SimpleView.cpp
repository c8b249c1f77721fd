/*
 * Connects the back button at start; a tap hides this view, then opens home.
 */
#include "game/common/SimpleView.h"

#include "engine/ui/Button.h"
#include "game/common/GameRoot.h"

namespace zorvic {

void SimpleView::Start() {
    engine::Button::OnTap(_BackButton, [this] { OnBack(); });
}

void SimpleView::OnBack() {
    Hide();
    GameRoot::Instance()->OpenHome();
}

}  // namespace zorvic
