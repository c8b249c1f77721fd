/*
 * Builds the tournament result screen in code and leaves it switched off, ready for its
 * WinTournamentView to fill and show. BuildWinTournamentView creates the holder, the view and the
 * frame, then each helper adds one block to the frame's body and stores the parts that change
 * later in the view's fields. The time, the name and the rank start as empty labels, while the
 * captions take localization keys. The player's row is a component of its own, so BuildRank builds
 * it through BuildRow and keeps just the row in the view.
 */
#include "game/scene/WinTournamentViewBuilder.h"

#include "engine/ui/CanvasGroup.h"
#include "game/online/AvatarPicture.h"
#include "game/online/ListGroupElementTournament.h"
#include "game/online/WinTournamentView.h"
#include "game/rewards/CoundDownUI.h"
#include "game/scene/GameplayViewBuilder.h"
#include "game/scene/RewardsViewBuilder.h"
#include "game/scene/Style.h"
#include "game/scene/UiKit.h"
#include "game/scene/ViewFrame.h"
#include "game/common/LocalizationManager.h"

namespace zorvic {
namespace {

using engine::Color;
using engine::GameObject;
using engine::TextAlign;
using engine::Vec2;

// The authored look, positions in the view's body (centre at 0).
namespace Look {
// From the top, the praise spans 750 to 530, the title 525 to 415, the time badge 360 to 40, the
// rank badge -20 to -320 and the ways -420 to -620. A taller block needs its neighbours moved.
constexpr Vec2 PraisePosition{0, 640};
constexpr float PraiseSize = 130;
constexpr Vec2 TitlePosition{0, 470};
constexpr Vec2 ChronoSize{820, 320};
constexpr Vec2 ChronoPosition{0, 200};
constexpr float ChronoTextSize = 190;
constexpr Vec2 RankSize{900, 300};
constexpr Vec2 RankPosition{0, -170};
constexpr float BadgeOutline = 10;
constexpr Vec2 RowSize{820, 140};
constexpr Vec2 WaysPosition{0, -520};
constexpr Vec2 CountDownSize{560, 170};
constexpr Vec2 ButtonSize{430, 160};
constexpr float ButtonGap = 30;
constexpr Color Caption{1, 1, 1, 1};
constexpr Color Ink{0, 0, 0, 0.32f};
}  // namespace Look

std::string Tr(const std::string& path) { return LocalizationManager::GetString(path); }

void BuildPraise(GameObject* body, WinTournamentView& win) {
    GameObject* praise = UiKit::Box(body, "Superlatif", {900, 220}, Look::PraisePosition);
    // Alpha 0 keeps the fill of the word invisible until the colour is changed; the text is empty
    // as well.
    win._superlatifImage = UiKit::Label(praise, "", Look::PraiseSize, Color::White().WithAlpha(0));
    win._superlatifImage->outlineWidth = 9;
    win._superlatifImage->autoSize = true;
    win._superlatifImage->minFontSize = 60;
    win._titleText = UiKit::Label(UiKit::Box(body, "Title", {960, 110}, Look::TitlePosition), "", Style::HeadingSize,
                                  Style::TextLight);
    win._titleText->autoSize = true;
    win._titleText->minFontSize = 34;
}

void BuildChrono(GameObject* body, WinTournamentView& win) {
    GameObject* badge = UiKit::Box(body, "ChronoBadge", Look::ChronoSize, Look::ChronoPosition);
    win._chronoBadge = UiKit::Panel(badge, Style::Primary, Style::CardRadius);
    // Children are placed from the badge's centre, so its top edge is at 160. The caption then
    // covers 135 to 65, and the time label starts right below it, covering 65 to -135.
    const float top = Look::ChronoSize.y / 2;
    auto* caption = UiKit::LabelKey(UiKit::Box(badge, "Caption", {720, 70}, {0, top - 60}), "tournament.result.title",
                                    Style::BodySize, Look::Caption);
    caption->autoSize = true;
    caption->outlineWidth = 3;
    caption->outlineColor = Look::Ink;
    auto* watch = UiKit::Icon(UiKit::Box(badge, "Stopwatch", {150, 150}, {-290, -35}), "clock-o", 120, Style::TextLight);
    watch->outlineWidth = 5;
    watch->outlineColor = Look::Ink;
    // The label runs from -210 to 350, clear of the stopwatch, whose box ends at -215.
    win._chronoText = UiKit::Label(UiKit::Box(badge, "Time", {560, 200}, {70, -35}), "", Look::ChronoTextSize,
                                   Style::TextLight);
    win._chronoText->autoSize = true;
    // Light theme colours too: the outline keeps the white figures readable.
    win._chronoText->outlineWidth = 9;
    win._chronoText->outlineColor = Look::Ink;
}

// The player's row, drawn as the rows of the tournament home.
ListGroupElementTournament* BuildRow(GameObject* parent, AvatarsSO* avatars) {
    GameObject* row = UiKit::Box(parent, "PlayerRow", Look::RowSize, {0, -45});
    auto* element = row->AddComponent<ListGroupElementTournament>();
    element->_avatarsSO = avatars;
    element->_graphic = UiKit::Panel(row, Style::Surface, Look::RowSize.y / 2, false);
    const float h = Look::RowSize.y;
    // Positions in the row count from its centre, so the left edge is -410 and the right edge,
    // -left, is 410. Most sizes scale with the height h of 140, but the widths of the name and
    // time boxes are fixed.
    const float left = -Look::RowSize.x / 2;
    // A square of 112 with a corner radius of 56 makes a circle, centred at -410 + 77 = -333.
    GameObject* rank = UiKit::Box(row, "Rank", {h * 0.8f, h * 0.8f}, {left + h * 0.55f, 0});
    UiKit::Panel(rank, {0.93f, 0.94f, 0.97f, 1}, h * 0.4f, false);
    element->_rankText = UiKit::Label(UiKit::Stretched(rank, "Value"), "", 56, Style::TextDark);
    element->_rankText->autoSize = true;
    element->_avatarPicture = AvatarPicture::Build(row, "Avatar", h * 0.78f);
    // Build takes only a parent, a name and a size, so the picture is moved into place afterwards,
    // to -410 + 210 = -200.
    element->_avatarPicture->gameObject()->Transform().anchoredPosition = {left + h * 1.5f, 0};
    // The 185 is half the box's width of 370, which puts its left edge at left + h * 2.2 = -102,
    // where the left-aligned name begins. Change both numbers together.
    element->_pseudoText = UiKit::Label(UiKit::Box(row, "Name", {370, h * 0.6f}, {left + h * 2.2f + 185, 0}), "",
                                        Style::BodySize, Style::TextDark, true, TextAlign::Left);
    element->_pseudoText->autoSize = true;
    element->_pseudoText->minFontSize = 26;
    // Here 100 is half the width and 30 the margin, so the right-aligned time ends at 380.
    element->_timeText = UiKit::Label(UiKit::Box(row, "Time", {200, h * 0.6f}, {-left - 30 - 100, 0}), "",
                                      Style::BodySize, Style::TextDark, true, TextAlign::Right);
    element->_timeText->autoSize = true;
    return element;
}

// The row keeps the avatars pointer it is given and does not copy the set, so the set must outlive
// the row.
void BuildRank(GameObject* body, WinTournamentView& win, AvatarsSO* avatars) {
    GameObject* badge = UiKit::Box(body, "RankBadge", Look::RankSize, Look::RankPosition);
    win._rankBadge = UiKit::Panel(badge, Style::Surface, Style::CardRadius);
    win._rankBadge->outlineWidth = Look::BadgeOutline;
    win._rankBadge->outlineColor = Style::Primary;
    const float top = Look::RankSize.y / 2;
    auto* caption = UiKit::LabelKey(UiKit::Box(badge, "Caption", {760, 70}, {0, top - 62}), "tournament.result.rank",
                                    Style::BodySize, Style::Muted);
    caption->autoSize = true;
    win._playerRow = BuildRow(badge, avatars);
}

// The countdown and the two buttons share one place: the buttons fade in
// as the countdown fades out.
void BuildWays(GameObject* body, WinTournamentView& win) {
    GameObject* ways = UiKit::Box(body, "Ways", {1000, 200}, Look::WaysPosition);
    // The buttons get a group of their own, and the countdown is attached to ways beside it.
    // Inside this group the countdown would fade together with the buttons.
    GameObject* buttons = UiKit::Stretched(ways, "ReturnGroup");
    win._returnGroup = buttons->AddComponent<engine::CanvasGroup>();
    // With a width of 430 and a gap of 30, x is 230: one button spans -445 to -15 and the other 15
    // to 445.
    const float x = (Look::ButtonSize.x + Look::ButtonGap) / 2;
    win._retryButton = UiKit::MakeButton(buttons, "RetryButton",
                                         "<sprite=\"repeat\" index=0>  " + Tr("tournament.result.play-again"),
                                         Look::ButtonSize, {-x, 0}, Style::Success)
                           ->gameObject();
    win._returnButton = UiKit::MakeButton(buttons, "ReturnButton",
                                          "<sprite=\"trophy\" index=0>  " + Tr("tournament.result.back"),
                                          Look::ButtonSize, {x, 0}, Style::Secondary)
                            ->gameObject();
    win._CoundDownUI = RewardsViewBuilder::BuildCountDown(ways, Look::CountDownSize, {0, 0});
}

}  // namespace

void BuildWinTournamentView(GameObject* views, GameScene& game) {
    GameObject* holder = UiKit::Stretched(views, "WinTournamentHolder");
    auto* win = holder->AddComponent<WinTournamentView>();
    ViewFrame f = ViewFrame::Make(holder, "WinTournament", "", Style::Background, false);
    win->_View = f.root;
    win->_UsefulImageList = GameplayViewBuilder::PraiseWords();
    win->_TimeCountDown = 4;
    BuildPraise(f.body, *win);
    BuildChrono(f.body, *win);
    // The avatar pictures are named by the tournament home, built before.
    BuildRank(f.body, *win, &game.avatars);
    BuildWays(f.body, *win);
    game.winTournament = win;
    // The view component is on the holder, so it stays on an active object while its screen is
    // hidden.
    f.root->SetActive(false);
}

}  // namespace zorvic
