#pragma once
#include <optional>

#include "game/online/TournamentBO.h"
#include "game/shell/SimpleView.h"

namespace zorvic {

// The entry view of one tournament.
class TournamentPreviewManager : public SimpleView {
public:
    void Activate(const std::optional<TournamentBO>& tournament) {
        _tournament = tournament;
        Show();
    }
    void Unactivate() { Hide(); }

private:
    std::optional<TournamentBO> _tournament;
};

}  // namespace zorvic
