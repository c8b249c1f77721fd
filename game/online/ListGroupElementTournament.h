#pragma once
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/online/TournamentBO.h"
#include "game/presentation/carousel/AbstractCarouselElement.h"

namespace zorvic {

class AvatarsSO;
class AvatarPicture;

// One ranking row: rank, name, time and avatar on a background that marks
// the player's own row and the podium.
class ListGroupElementTournament : public AbstractCarouselElement {
public:
    // Scene references.
    engine::Text* _rankText = nullptr;
    engine::Text* _pseudoText = nullptr;
    engine::Text* _timeText = nullptr;
    engine::Image* _avatar = nullptr;
    engine::Image* _graphic = nullptr;
    AvatarsSO* _avatarsSO = nullptr;
    // Drawn instead of `_avatar` when authored: the avatar's icon on its disc.
    AvatarPicture* _avatarPicture = nullptr;

    // The tournament whose ranking the row shows; set by its card.
    std::optional<TournamentBO> Tournament;

    // Row `id` of the tournament's ranking; false past the last row.
    bool Initialisation(int id) override;
    void Initialize(const RankBO& rank);
    void Initialize(const std::string& rank, const std::string& pseudo, int64_t timer, int avatar);
    void Initialize(const std::string& rank, const std::string& pseudo, int64_t timer, int avatar,
                    const engine::Color& color);

    // Minutes, seconds and milliseconds of a time, without leading zeros;
    // the milliseconds drawn smaller. Hours are not shown.
    static std::string FormatTime(int64_t timer);

private:
    static constexpr const char* _formatTime = "{0}:{1}.<size=80%>{2}";
};

}  // namespace zorvic
