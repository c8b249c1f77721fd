/*
 * Builds the solo win screen in code and hands it over switched off. BuildWinSoloView puts a
 * WinSoloView on a holder, then passes it through the helpers, which create the objects and store
 * those the view works with in its fields. The helpers need the frame first, because they attach
 * to its body or root. No result is filled in here: the list title starts empty, the amount starts
 * at "0", and the answer list gets only a container and a function that makes rows.
 */
#include "game/scene/WinSoloViewBuilder.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/home/WinSoloView.h"
#include "game/rewards/CoundDownUI.h"
#include "game/scene/RewardsViewBuilder.h"
#include "game/scene/Style.h"
#include "game/scene/UiKit.h"
#include "game/scene/ViewFrame.h"
#include "game/common/LocalizationManager.h"
#include "game/store/StoreButton.h"

namespace zorvic {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The authored look, positions in the view's body (centre at 0).
namespace Look {
// The blocks stack down the body with narrow gaps: the title spans 790 to 470, the card 460 to
// -320, the reward -330 to -470 and the buttons -510 to -710. Changing one height or centre means
// moving its neighbours.
constexpr Vec2 TitlePosition{0, 630};
constexpr Vec2 CardSize{880, 780};
constexpr Vec2 CardPosition{0, 70};
constexpr float CardOutline = 10;
constexpr Vec2 RowSize{760, 64};
constexpr float RowSpacing = 10;
constexpr Color RowFill{0.94f, 0.95f, 0.98f, 1};
constexpr Vec2 CoinPosition{0, -400};
constexpr Vec2 ButtonsPosition{0, -610};
constexpr Vec2 CountDownSize{440, 160};
constexpr Vec2 CountDownPosition{-200, 0};
constexpr Vec2 NextSize{400, 160};
// Beside the countdown while it runs; the button moves to the centre after.
constexpr Vec2 NextPosition{250, 0};
}  // namespace Look

std::string Tr(const std::string& path) { return LocalizationManager::GetString(path); }

// Stored in the view as _ListElementTemplate, so it can depend on nothing but the parent it is
// given. The text stays empty in the child named "Text" for the code that makes the row to fill.
GameObject* AnswerRow(GameObject* parent) {
    GameObject* row = UiKit::Box(parent, "Answer", Look::RowSize);
    UiKit::Panel(row, Look::RowFill, Look::RowSize.y / 2, false);
    UiKit::Label(UiKit::Stretched(row, "Text"), "", 40, Style::TextDark)->autoSize = true;
    return row;
}

void BuildTitle(GameObject* body, WinSoloView& win) {
    GameObject* title = UiKit::Box(body, "TitleView", {1000, 320}, Look::TitlePosition);
    UiKit::Icon(UiKit::Box(title, "Trophy", {200, 170}, {0, 70}), "trophy", 150, Style::Coin);
    auto* text = UiKit::LabelKey(UiKit::Box(title, "Title", {1000, 120}, {0, -90}), "win.title", Style::TitleSize,
                                 Style::TextLight);
    text->outlineWidth = 4;
    text->outlineColor = {0.05f, 0.06f, 0.14f, 1};
    win._TitleView = title;
}

void BuildListCard(GameObject* body, WinSoloView& win) {
    GameObject* card = UiKit::Box(body, "ListInfos", Look::CardSize, Look::CardPosition);
    win._BackgroundCard = UiKit::Panel(card, Style::Surface, Style::CardRadius);
    win._BackgroundCard->outlineWidth = Look::CardOutline;
    win._BackgroundCard->outlineColor = Style::Primary;
    const float top = Look::CardSize.y / 2;
    win._TitleListText =
        UiKit::Label(UiKit::Box(card, "ListTitle", {800, 90}, {0, top - 80}), "", Style::HeadingSize, Style::TextDark);
    win._TitleListText->autoSize = true;
    UiKit::Panel(UiKit::Box(card, "Divider", {720, 4}, {0, top - 140}), {0.88f, 0.89f, 0.93f, 1}, 2, false);

    // The area is 780 - 190 = 590 high and centred at -60, so it runs from 235, just under the
    // divider at 250, down to -355. With rows of 64 and gaps of 10, eight rows need 582 and fit,
    // while nine would need 656.
    GameObject* rows = UiKit::Box(card, "Answers", {Look::RowSize.x, Look::CardSize.y - 190}, {0, -60});
    auto* layout = rows->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = Look::RowSpacing;
    layout->childAlignment = engine::LayoutAlignment::MiddleCenter;
    win._ListElementContainer = rows;
    win._ListElementTemplate = AnswerRow;
    win._contenairListInfos = card;
}

void BuildCoin(GameObject* body, WinSoloView& win) {
    GameObject* reward = UiKit::Box(body, "Reward", {330, 140}, Look::CoinPosition);
    reward->AddComponent<engine::CanvasGroup>();
    UiKit::Panel(reward, {0, 0, 0, 0.3f}, 70, false);
    GameObject* coin = UiKit::Box(reward, "Coin", {110, 110}, {-95, 0});
    UiKit::Panel(coin, Style::Coin, 55, true);
    UiKit::Icon(UiKit::Stretched(coin, "Glyph"), "star", 58, {1, 1, 1, 0.95f});
    win._CoinText = UiKit::Label(UiKit::Box(reward, "Amount", {180, 110}, {60, 0}), "0", Style::TitleSize, Style::Coin);
    win._coinTransform = reward;
}

void BuildButtons(GameObject* body, WinSoloView& win) {
    GameObject* block = UiKit::Box(body, "Buttons", {1000, 200}, Look::ButtonsPosition);
    win._ButtonsGroup = block->AddComponent<engine::CanvasGroup>();
    // The countdown spans -420 to 20 and the button 50 to 450, which leaves 30 between them.
    win._CoundDownUI = RewardsViewBuilder::BuildCountDown(block, Look::CountDownSize, Look::CountDownPosition);
    // This is the countdown's own object, so switching _BonusVideo off takes the countdown with
    // it.
    win._BonusVideo = win._CoundDownUI->gameObject();
    // The text is looked up now, not passed as a key as the title is, because the icon tag has to
    // be joined to it.
    win._NextButton = UiKit::MakeButton(block, "NextButton", Tr("win.next") + "  <sprite=\"chevron-right\" index=0>",
                                        Look::NextSize, Look::NextPosition, Style::Success)
                          ->gameObject();
}

void BuildTopBar(GameObject* root, WinSoloView& win) {
    auto* home = UiKit::MakeButton(root, "HomeButton", "<sprite=\"home\" index=0>", {130, 130}, {0, 0},
                                   {1, 1, 1, 0.18f});
    UiKit::Anchor(home->gameObject(), {0, 1}, {Style::Margin, -Style::Margin});
    win._ReturnHome = home->gameObject();
    // The coins fly to the wallet's counter, drawn here as on the home screen.
    GameObject* pill = UiKit::Box(root, "Coins", {300, 100});
    // The extra 15 is half the difference between the home button's height of 130 and the pill's
    // 100.
    UiKit::Anchor(pill, {0.5f, 1}, {0, -Style::Margin - 15});
    UiKit::Panel(pill, {0, 0, 0, 0.25f}, 50, false);
    auto* counter = pill->AddComponent<StoreButton>();
    counter->_Text = UiKit::Label(UiKit::Stretched(pill, "Value"), "", Style::BodySize, Style::Coin);
}

}  // namespace

void BuildWinSoloView(GameObject* views, GameScene& game) {
    GameObject* holder = UiKit::Stretched(views, "WinSoloHolder");
    auto* win = holder->AddComponent<WinSoloView>();
    ViewFrame f = ViewFrame::Make(holder, "WinSolo", "", Style::Background, false);
    win->_View = f.root;
    win->_CountDownTime = 5;
    BuildTitle(f.body, *win);
    BuildListCard(f.body, *win);
    BuildCoin(f.body, *win);
    BuildButtons(f.body, *win);
    BuildTopBar(f.root, *win);
    game.winSolo = win;
    // Only the frame's root is switched off. The WinSoloView sits on the holder above it, which
    // this leaves active.
    f.root->SetActive(false);
}

}  // namespace zorvic
