#pragma once

namespace zorvic {

class PopupManager;

// The gift popup of the home screen, in the popup layer, wired to the
// manager's daily-reward slot.
void BuildDailyRewardPopup(PopupManager& popups);

}  // namespace zorvic
