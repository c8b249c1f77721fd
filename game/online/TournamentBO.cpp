#include "game/online/TournamentBO.h"

#include "engine/core/ColorUtility.h"

namespace zorvic {

engine::Color TournamentBO::Color() const {
    engine::Color c;
    engine::ColorUtility::TryParseHtmlString(background_color, c);
    return c;
}

}  // namespace zorvic
