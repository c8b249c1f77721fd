/*
 * Fills one ranking row on screen. Initialisation picks the row by index, the RankBO overload
 * chooses its background, and the overload with a colour writes the texts, avatar and colours.
 * Tournament has to be set before Initialisation, or no row is filled. Widget pointers may be
 * null, and those are skipped.
 */
#include "game/online/ListGroupElementTournament.h"

#include <algorithm>

#include "game/online/AvatarPicture.h"
#include "game/online/AvatarsSO.h"
#include "game/online/PlayerBO.h"
#include "game/online/TournamentManager.h"
#include "game/presentation/ColorUtils.h"
#include "game/common/StringExtension.h"

namespace zorvic {

bool ListGroupElementTournament::Initialisation(int id) {
    AbstractCarouselElement::Initialisation(id);
    // The optional is tested first because the other checks dereference it. An index equal to the
    // ranking size already gives false.
    if (!Tournament || id < 0 || static_cast<size_t>(id) >= Tournament->ranking.size()) return false;
    Initialize(Tournament->ranking[static_cast<size_t>(id)]);
    return true;
}

void ListGroupElementTournament::Initialize(const RankBO& rank) {
    engine::Color background = engine::Color::White();
    const TournamentManager* manager = TournamentManager::Instance();
    // The player's own row is tested before the podium, so a player ranked 1 gets the tournament's
    // colour, not ColorFirst. Other rows past rank 3, and podium rows without a manager, stay
    // white.
    if (rank.u == PlayerBO::PlayerName() && Tournament) background = Tournament->Color();
    else if (manager && rank.r == 1) background = manager->ColorFirst();
    else if (manager && rank.r == 2) background = manager->ColorSecond();
    else if (manager && rank.r == 3) background = manager->ColorThird();
    Initialize(std::to_string(rank.r), rank.u, rank.s, rank.a, background);
}

void ListGroupElementTournament::Initialize(const std::string& rank, const std::string& pseudo, int64_t timer,
                                            int avatar) {
    Initialize(rank, pseudo, timer, avatar, engine::Color::White());
}

void ListGroupElementTournament::Initialize(const std::string& rank, const std::string& pseudo, int64_t timer,
                                            int avatar, const engine::Color& color) {
    const engine::Color ink = ColorUtils::ShouldBeDark(color) ? engine::Color::Black() : engine::Color::White();
    for (engine::Text* text : {_rankText, _pseudoText, _timeText})
        if (text) text->color = ink;
    if (_rankText) _rankText->SetText(rank);
    if (_pseudoText) _pseudoText->SetText(pseudo);
    if (_timeText) _timeText->SetText(FormatTime(timer));
    const std::optional<std::string> picture = _avatarsSO ? _avatarsSO->Avatar(avatar) : std::nullopt;
    if (_avatarPicture) _avatarPicture->Show(picture.value_or(""));
    if (_avatar) {
        _avatar->sprite = picture.value_or("");
        // Without a picture the image object is hidden, so a row filled again cannot keep the
        // previous avatar.
        _avatar->gameObject()->SetActive(picture.has_value());
    }
    if (_graphic) _graphic->color = color;
}

std::string ListGroupElementTournament::FormatTime(int64_t timer) {
    // TimeParts returns the pieces in placeholder order, already zero-padded: 83,004 ms fills them
    // with 1, 23 and 004.
    return StringExtension::Format(_formatTime, TimeParts(timer));
}

}  // namespace zorvic
