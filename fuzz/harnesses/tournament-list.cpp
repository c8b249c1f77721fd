// The client's record of the tournament list the content host answers.
// links: zorvic_game_parsers
#include "fuzz/Harness.h"
#include "game/online/TournamentBO.h"

using namespace zorvic;

ZORVIC_FUZZ_HARNESS(TournamentList, "tournament-list") {
    std::string error;
    const auto tournaments = TournamentBO::ListFromJson(std::string(fuzz::Text(data, size)), error);
    if (!tournaments) return;
    for (const TournamentBO& t : *tournaments) (void)t.Color();
}
