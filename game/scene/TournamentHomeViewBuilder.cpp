/*
 * Builds the tournament home: a carousel of tournament cards, each with its own scrolling ranking,
 * plus a loading sign and Play. BuildTournamentHomeView creates the manager and frame, and
 * MakeCard fills a card through BuildState, BuildPrize, BuildRanking and PinnedRow, which store
 * their widgets in the card's HomeTournamentCarouselElement or attach them to the card. Several
 * widgets share one place, such as the countdown and the two end states, and most of these
 * alternatives start hidden so that the element can choose between them. Rows and cards come from
 * fixed pools and hold no tournament data yet. The order of creation matters, as later siblings
 * are drawn over earlier ones.
 */
#include "game/scene/TournamentHomeViewBuilder.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "game/online/AvatarPicture.h"
#include "game/online/HomeTournamentCarouselElement.h"
#include "game/online/HomeTournamentManager.h"
#include "game/online/ListGroupElementTournament.h"
#include "game/presentation/Rotation.h"
#include "game/presentation/carousel/CarouselOptimize.h"
#include "game/presentation/carousel/SecondCarouselOptimze.h"
#include "game/scene/CardScreen.h"
#include "game/scene/Style.h"
#include "game/scene/UiKit.h"
#include "game/scene/ViewFrame.h"
#include "game/common/LocalizationManager.h"

namespace zorvic {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The authored look; positions in layout units.
namespace Look {
// Narrow enough that the neighbours, shrunk by distance, peek in at the sides.
constexpr float CardWidth = 780;
constexpr float CardOutline = 12;
constexpr float CarouselTop = 10;
constexpr float CarouselBottom = 270;  // room for Play under the cards
constexpr float PlayY = 135;
constexpr Vec2 PlaySize{560, 170};
// Works out at 780 - 64 = 716; the timer, prize and row widths follow from it, so a change of
// CardWidth carries through to them.
constexpr float Inner = CardWidth - 64;  // width of the card's content
constexpr float TitleY = -34;
constexpr float TimerY = -172;
constexpr Vec2 TimerSize{Inner, 100};
constexpr float PrizeY = -296;
constexpr Vec2 PrizeSize{Inner, 150};
constexpr float ListTop = 470;  // below title, state and prize
constexpr float ListSide = 26;
constexpr float ListBottom = 26;
constexpr Vec2 RowSize{Inner - 12, 104};
// Larger than the row's visible height of 104, which leaves 116 - 104 = 12 units between two rows.
constexpr float RowStep = 116;
constexpr float AvatarSize = 76;
// Rows per card, not in total. With five cards this makes 70 ranking rows, and the two pinned rows
// of each card bring it to 80, so raising either pool size multiplies the cost of building the
// view.
constexpr int RowPool = 14;
constexpr int CardPool = 5;
constexpr Color Ink = Style::TextDark;
constexpr Color PrizeFill{1.0f, 0.80f, 0.16f, 0.18f};
constexpr Color PrizeText{0.80f, 0.50f, 0.0f, 1};
constexpr Color StateFill{0.10f, 0.12f, 0.22f, 0.07f};
constexpr Color Divider{0.88f, 0.89f, 0.93f, 1};
}  // namespace Look

std::string Tr(const std::string& path) { return LocalizationManager::GetString(path); }

// A ranking row: rank, avatar, name and time on a rounded background.
ListGroupElementTournament* MakeRow(GameObject* parent, AvatarsSO* avatars, const std::string& name) {
    // The outer object is a full step high while the visible body inside is lower, so the gap
    // belongs to the row itself. No layout group spaces the rows in the ranking.
    GameObject* go = UiKit::Box(parent, name, {Look::RowSize.x, Look::RowStep});
    auto* row = go->AddComponent<ListGroupElementTournament>();
    row->_avatarsSO = avatars;
    GameObject* body = UiKit::Box(go, "Body", Look::RowSize);
    row->_graphic = UiKit::Panel(body, Style::Surface, Look::RowSize.y / 2, true);
    // The left edge of the 704 wide body, -352. The rank is centred at -352 + 58 = -294 and covers
    // -340 to -248; the avatar, centred at -202, begins at -240.
    const float left = -Look::RowSize.x / 2;
    row->_rankText = UiKit::Label(UiKit::Box(body, "Rank", {92, 80}, {left + 58, 0}), "", 42, Look::Ink);
    row->_rankText->autoSize = true;
    row->_avatarPicture = AvatarPicture::Build(body, "Avatar", Look::AvatarSize);
    // Build takes a size but no position, so the picture is moved into place afterwards.
    row->_avatarPicture->gameObject()->Transform().anchoredPosition = {left + 150, 0};
    GameObject* pseudo = UiKit::Box(body, "Pseudo", {330, 80}, {left + 210 + 165, 0});
    row->_pseudoText = UiKit::Label(pseudo, "", 38, Look::Ink, true, engine::TextAlign::Left);
    row->_pseudoText->autoSize = true;
    row->_pseudoText->minFontSize = 24;
    GameObject* time = UiKit::Box(body, "Time", {170, 80}, {Look::RowSize.x / 2 - 28 - 85, 0});
    row->_timeText = UiKit::Label(time, "", 38, Look::Ink, false, engine::TextAlign::Right);
    row->_timeText->autoSize = true;
    return row;
}

// The title and the three states: countdown, results pending, closed.
void BuildState(GameObject* card, HomeTournamentCarouselElement& element) {
    GameObject* title = UiKit::Box(card, "Title", {Look::Inner, 124});
    UiKit::Anchor(title, {0.5f, 1}, {0, Look::TitleY});
    element._Title = UiKit::Label(title, "", Style::TitleSize, Style::Primary);
    element._Title->autoSize = true;
    element._Title->minFontSize = 40;

    GameObject* timer = UiKit::Box(card, "Timer", Look::TimerSize);
    UiKit::Anchor(timer, {0.5f, 1}, {0, Look::TimerY});
    // The countdown is the one state left visible; the two lines made below lie at the same TimerY
    // and start hidden.
    element._Timer = timer;
    element._TimerBackground = UiKit::Panel(timer, {1, 1, 1, 0.16f}, Look::TimerSize.y / 2, false);
    GameObject* chrono = UiKit::Box(timer, "Chrono", {84, 84}, {-Look::TimerSize.x / 2 + 50, 0});
    element._Chrono = UiKit::Panel(chrono, Style::Primary, 42, false);
    UiKit::Icon(UiKit::Stretched(chrono, "Glyph"), "clock-o", 52, Style::TextLight);
    GameObject* count = UiKit::Box(timer, "CountDown", {Look::TimerSize.x - 130, 84}, {45, 0});
    element._CountDown = UiKit::Label(count, "", Style::BodySize, Look::Ink);
    element._CountDown->autoSize = true;
    element._CountDown->minFontSize = 26;

    // Makes one of the fixed state lines and returns it switched off. It repeats the timer's size,
    // position and inner offsets, so changing the state does not make the icon or the text jump.
    const auto stateLine = [card](const char* name, const char* icon, const char* key, Color colour) {
        GameObject* line = UiKit::Box(card, name, Look::TimerSize);
        UiKit::Anchor(line, {0.5f, 1}, {0, Look::TimerY});
        UiKit::Panel(line, Look::StateFill, Look::TimerSize.y / 2, false);
        UiKit::Icon(UiKit::Box(line, "Icon", {84, 84}, {-Look::TimerSize.x / 2 + 50, 0}), icon, 50, colour);
        auto* text = UiKit::LabelKey(UiKit::Box(line, "Text", {Look::TimerSize.x - 130, 84}, {45, 0}), key,
                                     Style::BodySize, colour);
        text->autoSize = true;
        line->SetActive(false);
        return line;
    };
    element._TextTournamentEndNotClose = stateLine("Ended", "hourglass-half", "tournaments.ended", Look::Ink);
    element._TextTournamentClose = stateLine("Closed", "flag-checkered", "tournaments.closed", Style::Muted);
}

// The first prize, or the coins the player won with the collect button.
void BuildPrize(GameObject* card, HomeTournamentCarouselElement& element) {
    // The first prize and the reward have the same size and anchor and are alternatives. The first
    // prize starts visible and the reward is switched off at the end, after its children are in
    // place.
    GameObject* first = UiKit::Box(card, "FirstPrize", Look::PrizeSize);
    UiKit::Anchor(first, {0.5f, 1}, {0, Look::PrizeY});
    UiKit::Panel(first, Look::PrizeFill, 44, false);
    UiKit::Icon(UiKit::Box(first, "Trophy", {120, 120}, {-Look::PrizeSize.x / 2 + 86, 0}), "trophy", 92, Style::Coin);
    auto* caption = UiKit::LabelKey(UiKit::Box(first, "Caption", {250, 70}, {-80, 0}), "tournaments.first-prize",
                                    Style::BodySize, Look::PrizeText, true, engine::TextAlign::Left);
    caption->autoSize = true;
    GameObject* coin = UiKit::Box(first, "Coin", {76, 76}, {100, 0});
    UiKit::Panel(coin, Style::Coin, 38, true);
    UiKit::Icon(UiKit::Stretched(coin, "Glyph"), "star", 40, {1, 1, 1, 0.95f});
    element._CoinFirstText = UiKit::Label(UiKit::Box(first, "Amount", {200, 110}, {250, 0}), "", 76, Look::PrizeText,
                                          true, engine::TextAlign::Left);
    element._CoinFirstText->autoSize = true;
    element._CoinsFirst = first;

    GameObject* score = UiKit::Box(card, "Reward", Look::PrizeSize);
    UiKit::Anchor(score, {0.5f, 1}, {0, Look::PrizeY});
    UiKit::Panel(score, Look::PrizeFill, 44, false);
    element._Score = score;
    GameObject* gift = UiKit::Box(score, "Gift", {110, 110}, {-Look::PrizeSize.x / 2 + 80, 0});
    UiKit::Icon(gift, "gift", 86, Style::Danger);
    element._Gift = gift;
    // Coin and amount share a parent, so _CoinReward can be moved or hidden as one piece, apart
    // from the gift and the button.
    GameObject* won = UiKit::Box(score, "CoinReward", {260, 110}, {-95, 0});
    GameObject* wonCoin = UiKit::Box(won, "Coin", {70, 70}, {-90, 0});
    UiKit::Panel(wonCoin, Style::Coin, 35, true);
    UiKit::Icon(UiKit::Stretched(wonCoin, "Glyph"), "star", 38, {1, 1, 1, 0.95f});
    element._CoinRewardText =
        UiKit::Label(UiKit::Box(won, "Amount", {180, 100}, {45, 0}), "", 68, Look::PrizeText, true, engine::TextAlign::Left);
    element._CoinRewardText->autoSize = true;
    element._CoinReward = won;
    // The reward is 716 wide, so the button is centred at 358 - 155 = 203 and covers 68 to 338.
    // That leaves it clear of the coin group, which ends at 35.
    engine::Button* collect = UiKit::MakeButton(score, "CollectButton", Tr("tournaments.collect"), {270, 116},
                                                {Look::PrizeSize.x / 2 - 155, 0}, Style::Success);
    element._ButtonReward = collect;
    element._ButtonRewardGroup = collect->gameObject()->AddComponent<engine::CanvasGroup>();
    score->SetActive(false);
}

// The player's own row pinned at the bottom of the card, with its caption above it.
ListGroupElementTournament* PinnedRow(GameObject* card, AvatarsSO* avatars, const std::string& name,
                                      const std::string& captionKey) {
    // Reuses the ranking's row, so the player's own line looks like the others. The offset from
    // the card's bottom is 26 + 6 = 32, just above the lower edge of the list.
    ListGroupElementTournament* row = MakeRow(card, avatars, name);
    UiKit::Anchor(row->gameObject(), {0.5f, 0}, {0, Look::ListBottom + 6});
    // An opaque strip over the bottom of the ranking, under the caption and the row.
    GameObject* backing = UiKit::Box(row->gameObject(), "Backing", {Look::Inner + 8, Look::RowStep + 76}, {0, 30});
    // The row's body already exists at this point, so without this call the opaque strip would be
    // drawn over it and hide the player's line.
    backing->SetAsFirstSibling();
    UiKit::Panel(backing, Style::Surface, 0, false);
    GameObject* line = UiKit::Box(backing, "Divider", {Look::Inner - 60, 4});
    UiKit::Anchor(line, {0.5f, 1}, {0, 0});
    UiKit::Panel(line, Look::Divider, 2, false);
    // The caption is centred at 116 / 2 + 26 = 84 above the row's centre and reaches 109. The
    // strip behind is 192 high and shifted up by 30, so it covers -66 to 126 and backs both the
    // caption and the row.
    GameObject* caption = UiKit::Box(row->gameObject(), "Caption", {Look::RowSize.x, 50}, {0, Look::RowStep / 2 + 26});
    UiKit::LabelKey(caption, captionKey, Style::SmallSize, Style::Muted)->autoSize = true;
    // A card has two pinned rows, rank and result, in the same place; both start hidden until one
    // is needed.
    row->gameObject()->SetActive(false);
    return row;
}

// The ranking: a clipped column of recycled rows that hands sideways drags to the cards.
void BuildRanking(GameObject* card, AvatarsSO* avatars) {
    GameObject* line = UiKit::Box(card, "Divider", {Look::Inner - 60, 4});
    UiKit::Anchor(line, {0.5f, 1}, {0, -Look::ListTop + 14});
    UiKit::Panel(line, Look::Divider, 2, false);

    GameObject* list = UiKit::Stretched(card, "Ranking");
    // Left, bottom, right, top. The width left is 780 - 2 * 26 = 728, enough for the 704 wide
    // rows.
    list->Transform().Stretch(Look::ListSide, Look::ListBottom, Look::ListSide, Look::ListTop);
    list->AddComponent<engine::RectMask2D>();
    // Transparent, but it catches the drags between rows.
    UiKit::Panel(list, {1, 1, 1, 0}, 0, false);
    // The ranking runs on the same carousel class as the cards, turned vertical and with scaling
    // and snapping off, so that it behaves as a plain list. Its elements are the pooled rows,
    // which the class reuses for longer rankings.
    auto* column = list->AddComponent<CarouselOptimize>();
    column->_Rect = &list->Transform();
    column->_Container = UiKit::Stretched(list, "Rows");
    column->_Setting._IsVertical = true;
    column->_Setting._ScaleEffet = false;
    column->_Setting._Snapping = false;
    column->_Setting._ReorganizeRuntime = true;
    for (int i = 0; i < Look::RowPool; ++i)
        column->_Elements.push_back(MakeRow(column->_Container, avatars, "Row" + std::to_string(i)));
    // Sits on the same object as the column and gets no reference here, so the two components have
    // to stay together.
    list->AddComponent<SecondCarouselOptimze>();
}

// Returns a fully wired card. The index serves just the object's name, while the avatars and the
// coin target are shared by the whole pool and are not owned by the card.
AbstractCarouselElement* MakeCard(GameObject* parent, AvatarsSO* avatars, GameObject* coinTarget, int i) {
    GameObject* go = parent->CreateChild("TournamentCard" + std::to_string(i));
    auto& t = go->Transform();
    t.SetAnchors({0.5f, 0}, {0.5f, 1});
    // With anchors spanning the container's height, x is the real width and y a difference: the
    // card is 20 units shorter than the container.
    t.sizeDelta = {Look::CardWidth, -20};
    t.anchoredPosition = {0, 0};
    auto* element = go->AddComponent<HomeTournamentCarouselElement>();
    element->_Backgrounds = UiKit::Panel(go, Style::Surface, Style::CardRadius, true);
    element->_Backgrounds->outlineWidth = Look::CardOutline;
    element->_Backgrounds->outlineColor = Style::Primary;
    element->_CoinTarget = coinTarget;
    BuildState(go, *element);
    BuildPrize(go, *element);
    GameObject* empty = UiKit::Box(go, "EmptyRanking", {Look::Inner - 80, 300});
    // -470 - 120 = -590 puts the hint inside the ranking's area. It is left active here, so it is
    // up to the element to hide it.
    UiKit::Anchor(empty, {0.5f, 1}, {0, -Look::ListTop - 120});
    UiKit::Icon(UiKit::Box(empty, "Icon", {140, 140}, {0, 70}), "flag-o", 110, Look::Divider);
    auto* hint = UiKit::LabelKey(UiKit::Box(empty, "Text", {Look::Inner - 80, 120}, {0, -70}), "tournaments.no-ranking",
                                 Style::BodySize, Style::Muted);
    hint->wrap = true;
    element->_EmptyRanking = empty;
    BuildRanking(go, avatars);
    // Built after the ranking, so that the pinned rows and their opaque strip are drawn over the
    // list's last rows.
    element->_PlayerRank = PinnedRow(go, avatars, "PlayerRank", "tournaments.your-rank");
    element->_PlayerScore = PinnedRow(go, avatars, "PlayerScore", "tournaments.your-result");
    return element;
}

// Belongs to the body rather than to a card, so it can be shown while no card has data. It starts
// hidden and the manager gets it as _Loading.
GameObject* BuildLoading(GameObject* body) {
    GameObject* loading = UiKit::Box(body, "Loading", {600, 320});
    GameObject* spinner = UiKit::Box(loading, "Spinner", {160, 160}, {0, 60});
    UiKit::Icon(spinner, "circle-o-notch", 140, Style::Primary);
    auto* spin = spinner->AddComponent<Rotation>();
    spin->Speed = 270;
    spin->Reverse = true;
    UiKit::LabelKey(UiKit::Box(loading, "Text", {600, 80}, {0, -90}), "common.loading", Style::BodySize, Style::TextLight);
    loading->SetActive(false);
    return loading;
}

}  // namespace

void BuildTournamentHomeView(GameObject* views, GameScene& game) {
    // Points into the scene itself, and the rows of every card keep this pointer, so game must
    // outlive the view.
    AvatarsSO* avatars = &game.avatars;
    GameObject* holder = UiKit::Stretched(views, "TournamentHomeHolder");
    auto* home = holder->AddComponent<HomeTournamentManager>();
    ViewFrame f = ViewFrame::Make(holder, "TournamentHome", Tr("tournaments.title"), Style::Background, true);
    home->_View = f.root;
    home->_ReturnButton = f.backButton;
    CardScreen screen = CardScreen::Make(f, Look::CarouselTop, Look::CarouselBottom);
    CarouselOptimize* carousel = screen.carousel;
    // The loop fills the pool before the manager receives the carousel, which therefore finds its
    // five elements ready.
    for (int i = 0; i < Look::CardPool; ++i)
        carousel->_Elements.push_back(MakeCard(carousel->_Container, avatars, screen.coins, i));
    home->_Carousel = carousel;
    // The carousel's own place: it comes back there whenever it is shown.
    home->_TemporaryPosition = UiKit::Box(carousel->gameObject()->Parent(), "CarouselPlace", {10, 10});
    home->_Loading = BuildLoading(f.body);

    GameObject* bottom = screen.bottom;
    // 135 - 270 / 2 = 0, the middle of the band; PlayY and CarouselBottom have to change together
    // to keep Play centred.
    auto* play = UiKit::MakeButton(bottom, "PlayButton", "<sprite=\"play\" index=0>  " + Tr("tournaments.play"),
                                   Look::PlaySize, {0, Look::PlayY - Look::CarouselBottom / 2}, Style::Success);
    home->_Button = play->gameObject();

    game.tournamentHome = home;
    // Only the frame's root is switched off; the manager on the holder stays active and can bring
    // the view up through _View.
    f.root->SetActive(false);
}

}  // namespace zorvic
