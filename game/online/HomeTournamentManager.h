#pragma once
#include "game/shell/SimpleView.h"

namespace zorvic {

// The tournament home: one card per tournament of the device language.
class HomeTournamentManager : public SimpleView {
public:
    void Activate() { Show(); }
    void UnActivate() { Hide(); }
};

}  // namespace zorvic
