#pragma once
#include <optional>

#include "game/online/TournamentBO.h"
#include "game/shell/Singleton.h"

namespace zorvic {

// The tournament list and the player's rewards.
class TournamentManager : public Singleton<TournamentManager> {
public:
    std::optional<TournamentBO> CurrentTournament;
};

}  // namespace zorvic
