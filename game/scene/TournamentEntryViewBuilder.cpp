/*
 * Builds the screen shown before entering a tournament and stores its widgets in
 * TournamentPreviewManager. BuildTournamentEntryView creates the manager and frame, then stacks
 * four blocks down the body: jokers, prizes, conditions and buttons. The small helpers make one
 * repeated piece each and give back the text or object that changes, by return value or through a
 * reference to the view's field. Counts, prizes and costs start as "0" and the title empty, so the
 * view shows real values once its manager has filled them in. TournamentManager is consulted just
 * for the medal colours and may be absent.
 */
#include "game/scene/TournamentEntryViewBuilder.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "game/online/TournamentManager.h"
#include "game/online/TournamentPreviewManager.h"
#include "game/scene/Style.h"
#include "game/scene/UiKit.h"
#include "game/scene/ViewFrame.h"
#include "game/common/LocalizationManager.h"

namespace zorvic {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Text;
using engine::Vec2;

// The authored look, positions in the view's body (centre at 0).
namespace Look {
constexpr Vec2 JokersSize{960, 290};
// Positions are centres, so moving or resizing one block means checking its neighbours. The jokers
// cover 600 - 145 = 455 up to 745 and the prizes -105 to 425, which leaves a gap of 30 between the
// two cards.
constexpr Vec2 JokersPosition{0, 600};
constexpr Vec2 ChipSize{270, 170};
constexpr Vec2 PrizesSize{960, 530};
constexpr Vec2 PrizesPosition{0, 160};
// The distance from one row to the next; the visible strip is 8 units lower, which makes the gap.
constexpr float PrizeRowHeight = 70;
constexpr Vec2 ConditionSize{450, 150};
constexpr float ConditionsY = -255;
constexpr Vec2 PlaySize{720, 160};
constexpr float PlayY = -445;
constexpr Vec2 VideoSize{720, 150};
constexpr float VideoY = -625;
constexpr Color CardFill{1, 1, 1, 1};
constexpr Color ChipFill{0.94f, 0.95f, 0.98f, 1};
constexpr Color RowFill{0.95f, 0.96f, 0.99f, 1};
constexpr Color Clue{1.0f, 0.72f, 0.10f, 1};
constexpr Color Trash{0.42f, 0.47f, 0.62f, 1};
constexpr Color Life{0.93f, 0.27f, 0.33f, 1};
constexpr Color Video{0.55f, 0.33f, 0.92f, 1};
}  // namespace Look

std::string Tr(const std::string& path) { return LocalizationManager::GetString(path); }

// A caption at the top of a card.
void CardHeading(GameObject* card, const std::string& icon, const std::string& key, float top) {
    // The caller passes half the card's height as top, because the card's own centre is 0. For the
    // jokers that is 145, so the 70 high heading is centred at 95 and covers 60 to 130.
    GameObject* heading = UiKit::Box(card, "Heading", {card->Transform().Size().x - 80, 70}, {0, top - 50});
    UiKit::LabelKey(heading, key, Style::BodySize, Style::TextDark)->autoSize = true;
    UiKit::Icon(UiKit::Box(heading, "Icon", {70, 70}, {-heading->Transform().Size().x / 2 + 35, 0}), icon, 46,
                Style::Primary);
}

// One joker of the game: its icon and how many the game gives.
void JokerChip(GameObject* row, const std::string& name, const std::string& icon, Color color, GameObject*& group,
               Text*& count) {
    // Both outputs are references to the view's own pointers, so the manager can later hide a
    // whole chip or change its number without searching the tree.
    group = UiKit::Box(row, name, Look::ChipSize);
    UiKit::Panel(group, Look::ChipFill, 36, false);
    GameObject* disc = UiKit::Box(group, "Icon", {96, 96}, {-62, 0});
    UiKit::Panel(disc, color, 48, true);
    UiKit::Icon(UiKit::Stretched(disc, "Glyph"), icon, 52, Style::TextLight);
    count = UiKit::Label(UiKit::Box(group, "Count", {120, 90}, {68, 0}), "0", Style::TitleSize * 0.8f, Style::TextDark);
    count->autoSize = true;
}

void BuildJokers(GameObject* body, TournamentPreviewManager& view) {
    GameObject* card = UiKit::Box(body, "Jokers", Look::JokersSize, Look::JokersPosition);
    UiKit::Panel(card, Look::CardFill, Style::CardRadius);
    CardHeading(card, "magic", "tournament.entry.jokers", Look::JokersSize.y / 2);
    GameObject* row = UiKit::Box(card, "Row", {Look::JokersSize.x - 60, Look::ChipSize.y}, {0, -40});
    // The chips carry no position because the layout places them. Three of them need 3 * 270 + 2 *
    // 24 = 858 of the row's 900 units; a wider chip or a fourth one would not fit.
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 24;
    layout->childAlignment = engine::LayoutAlignment::MiddleCenter;
    JokerChip(row, "Clue", "lightbulb-o", Look::Clue, view._clueGroup, view._clueCount);
    JokerChip(row, "Trash", "trash", Look::Trash, view._trashGroup, view._trashCount);
    JokerChip(row, "Life", "heart", Look::Life, view._lifeGroup, view._lifeCount);
}

// One prize row: the rank (a medal for the podium) and the coins it pays.
Text* PrizeRow(GameObject* card, int index, const std::string& key, Color medal, bool podium) {
    // Centre of the first row: 265 - 112 = 153, clear of the heading. Later rows step down by 70,
    // so the sixth is centred at -197 and ends at -228, inside the card's edge at -265. A seventh
    // would stick out.
    const float top = Look::PrizesSize.y / 2 - 112;
    GameObject* row = UiKit::Box(card, key, {Look::PrizesSize.x - 80, Look::PrizeRowHeight - 8},
                                 {0, top - index * Look::PrizeRowHeight});
    UiKit::Panel(row, Look::RowFill, (Look::PrizeRowHeight - 8) / 2, false);
    // The row is 880 wide, so left is -440 and -left is the right edge. The medal and rank are
    // measured from the first, the coin and amount from the second.
    const float left = -(Look::PrizesSize.x - 80) / 2;
    GameObject* badge = UiKit::Box(row, "Medal", {52, 52}, {left + 44, 0});
    UiKit::Panel(badge, medal, 26, false);
    UiKit::Icon(UiKit::Stretched(badge, "Glyph"), podium ? "trophy" : "star", 28, Style::TextLight);
    // The key does double duty: it names the row object and completes the localization path, so
    // "first" reads "tournament.entry.first".
    UiKit::LabelKey(UiKit::Box(row, "Rank", {360, 60}, {left + 270, 0}), "tournament.entry." + key, Style::BodySize * 0.9f,
                    Style::TextDark, true, engine::TextAlign::Left);
    GameObject* coin = UiKit::Box(row, "Coin", {48, 48}, {-left - 40, 0});
    UiKit::Panel(coin, Style::Coin, 24, false);
    UiKit::Icon(UiKit::Stretched(coin, "Glyph"), "star", 26, {1, 1, 1, 0.95f});
    Text* amount = UiKit::Label(UiKit::Box(row, "Amount", {300, 60}, {-left - 230, 0}), "0", Style::BodySize,
                                Style::TextDark, true, engine::TextAlign::Right);
    return amount;
}

// tm may be null, in which case the podium falls back to colours from Style. It is read during the
// build and not kept, so a later change of its colours does not reach these medals.
void BuildPrizes(GameObject* body, TournamentPreviewManager& view, const TournamentManager* tm) {
    GameObject* card = UiKit::Box(body, "Prizes", Look::PrizesSize, Look::PrizesPosition);
    UiKit::Panel(card, Look::CardFill, Style::CardRadius);
    CardHeading(card, "trophy", "tournament.entry.rewards", Look::PrizesSize.y / 2);
    // The podium in the ranking's rank colours.
    view._firstPlaceText = PrizeRow(card, 0, "first", tm ? tm->ColorFirst() : Style::Coin, true);
    view._secondPlaceText = PrizeRow(card, 1, "second", tm ? tm->ColorSecond() : Style::Muted, true);
    view._thirdPlaceText = PrizeRow(card, 2, "third", tm ? tm->ColorThird() : Style::Primary, true);
    view._top10Text = PrizeRow(card, 3, "top10", Style::Secondary, false);
    view._top25Text = PrizeRow(card, 4, "top25", Style::Secondary, false);
    view._top50Text = PrizeRow(card, 5, "top50", Style::Secondary, false);
}

// A condition of entry: an icon disc, a number and its caption.
GameObject* Condition(GameObject* row, const std::string& name, const std::string& icon, Color color,
                      const std::string& key, Text*& number) {
    GameObject* chip = UiKit::Box(row, name, Look::ConditionSize);
    UiKit::Panel(chip, {1, 1, 1, 0.12f}, 40, false);
    GameObject* disc = UiKit::Box(chip, "Icon", {100, 100}, {-Look::ConditionSize.x / 2 + 75, 0});
    UiKit::Panel(disc, color, 50, true);
    UiKit::Icon(UiKit::Stretched(disc, "Glyph"), icon, 54, Style::TextLight);
    number = UiKit::Label(UiKit::Box(chip, "Value", {280, 80}, {55, 22}), "0", Style::HeadingSize, Style::TextLight,
                          true, engine::TextAlign::Left);
    auto* caption = UiKit::LabelKey(UiKit::Box(chip, "Caption", {280, 50}, {55, -38}), key, Style::SmallSize * 0.9f,
                                    {1, 1, 1, 0.8f}, false, engine::TextAlign::Left);
    caption->autoSize = true;
    return chip;
}

// The cost and the free attempts side by side; the cost alone stands in the middle.
void BuildConditions(GameObject* body, TournamentPreviewManager& view) {
    GameObject* row = UiKit::Box(body, "Conditions", {Look::JokersSize.x, Look::ConditionSize.y}, {0, Look::ConditionsY});
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 30;
    layout->childAlignment = engine::LayoutAlignment::MiddleCenter;
    GameObject* cost = Condition(row, "CoinCost", "star", Style::Coin, "tournament.entry.cost", view._costText);
    // The cost is handed over as a CanvasGroup, which can fade it while it keeps its slot. The
    // free attempts are handed over as the object itself, so switching that off frees the slot and
    // the layout centres the cost.
    view._coinCostGroup = cost->AddComponent<engine::CanvasGroup>();
    view._freeAttemptGroup = Condition(row, "FreeAttempts", "ticket", Style::Success, "tournament.entry.free-attempts",
                                       view._freeAttemptText);
}

void BuildButtons(GameObject* body, TournamentPreviewManager& view) {
    view._playButton = UiKit::MakeButton(body, "PlayButton", "<sprite=\"play\" index=0>  " + Tr("tournament.entry.play"),
                                         Look::PlaySize, {0, Look::PlayY}, Style::Success);
    view._playAfterVideoButton = UiKit::MakeButton(body, "PlayAfterVideoButton", "", Look::VideoSize,
                                                   {0, Look::VideoY}, Look::Video);
    GameObject* button = view._playAfterVideoButton->gameObject();
    // The button's own label cannot hold an icon and two lines, so it is switched off and
    // replaced. This relies on MakeButton naming that child "Label", as the result of Find is used
    // at once.
    button->Find("Label")->SetActive(false);
    UiKit::Icon(UiKit::Box(button, "Icon", {110, 110}, {-Look::VideoSize.x / 2 + 85, 0}), "film", 64,
                Style::TextLight);
    // The title covers -10 to 60 in height and the subtitle -60 to -10, so they meet without
    // overlapping; both start to the right of the icon.
    view._playAfterVideoTitle = UiKit::Label(UiKit::Box(button, "Title", {520, 70}, {50, 25}), "", Style::BodySize,
                                             Style::TextLight, true, engine::TextAlign::Left);
    view._playAfterVideoTitle->autoSize = true;
    view._playAfterVideoSubtitle = UiKit::Label(UiKit::Box(button, "Subtitle", {520, 50}, {50, -35}), "",
                                                Style::SmallSize, {1, 1, 1, 0.85f}, false, engine::TextAlign::Left);
    view._playAfterVideoSubtitle->autoSize = true;
}

}  // namespace

void BuildTournamentEntryView(GameObject* views, GameScene& game) {
    GameObject* holder = UiKit::Stretched(views, "TournamentPreviewHolder");
    auto* view = holder->AddComponent<TournamentPreviewManager>();
    ViewFrame f = ViewFrame::Make(holder, "TournamentPreview", "", Style::Background, true);
    view->_View = f.root;
    view->_title = f.title;
    view->_title->autoSize = true;
    view->_title->minFontSize = 30;
    // Clear of the back button on both sides, so the title stays centred.
    f.title->gameObject()->Transform().Stretch(200, 0, 200, 0);
    view->_returnButton = f.backButton;
    BuildJokers(f.body, *view);
    // Both steps can yield null, with no services object or with one that lacks the component;
    // BuildPrizes accepts that.
    BuildPrizes(f.body, *view, game.services ? game.services->GetComponent<TournamentManager>() : nullptr);
    BuildConditions(f.body, *view);
    BuildButtons(f.body, *view);
    game.tournamentPreview = view;
    // Switched off last, once the whole tree is wired. The manager stays active because it sits on
    // the holder.
    f.root->SetActive(false);
}

}  // namespace zorvic
