#pragma once
#include "engine/core/GameObject.h"

namespace zorvic {

class PopupManager;
class TutorialManager;

namespace TutorialViewBuilder {

// The tutorial root with every step's panel, hidden, on the popup layer;
// the popup manager opens and closes its layer with it.
TutorialManager* Build(PopupManager& popups);

}  // namespace TutorialViewBuilder
}  // namespace zorvic
