#pragma once
#include "game/shell/SimpleView.h"

namespace zorvic {

// Creates the player account before the first tournament.
class CreateAccountView : public SimpleView {
public:
    void Activate() { Show(); }
    void UnActivate() { Hide(); }
};

}  // namespace zorvic
