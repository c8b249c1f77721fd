/*
 * Builds the solo home screen as a tree of UI objects and hands the references to the components
 * that run it. BuildSoloHomeView creates the manager and the frame, fills the carousel with cards,
 * then adds the Play button and the all-done message that shares its place. MakeCard assembles a
 * card by letting BuildHeader and BuildRowList write their widgets into its
 * HomeSoloCarouselElement. No level row is created here: the element gets RowTemplate as a
 * function to call. The view ends up inactive, with its manager published in GameScene.
 */
#include "game/scene/HomeViewBuilder.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/home/HomeSoloCarouselElement.h"
#include "game/home/HomeSoloManager.h"
#include "game/home/ListGroupElement.h"
#include "game/presentation/carousel/CarouselOptimize.h"
#include "game/presentation/carousel/SecondScrollRectForOptimize.h"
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
constexpr float CardWidth = 720;
constexpr float CardOutline = 10;
constexpr float CarouselTop = 10;
constexpr float CarouselBottom = 300;  // room for Play under the cards
constexpr float PlayY = 150;
constexpr Vec2 PlaySize{560, 170};
constexpr Vec2 RowSize{640, 112};
constexpr float RowSpacing = 14;
constexpr float ListTop = 300;  // below the title and the coin reward
constexpr float ListSide = 30;
constexpr float ListBottom = 36;
constexpr float ListPadTop = 8;
// Also given to the card as _BottomInset, so the layout's padding and the element's value stay
// equal.
constexpr float ListPadBottom = 24;
constexpr Color RowFill{0.10f, 0.12f, 0.22f, 0.05f};
constexpr Color CountFill{0.10f, 0.12f, 0.22f, 0.08f};
constexpr Color CoinText{0.86f, 0.55f, 0.0f, 1};
constexpr Color Divider{0.88f, 0.89f, 0.93f, 1};
constexpr int PoolSize = 5;
}  // namespace Look

std::string Tr(const std::string& path) { return LocalizationManager::GetString(path); }

// Builds one level row. The parent is its sole argument and the sizes come from Look, so it can be
// stored as _RowTemplate and called later without other context.
ListGroupElement* RowTemplate(GameObject* parent) {
    GameObject* go = UiKit::Box(parent, "Row", Look::RowSize);
    auto* row = go->AddComponent<ListGroupElement>();
    UiKit::Panel(go, Look::RowFill, Look::RowSize.y / 2, false);
    row->_IdleColor = Style::TextDark;
    const float h = Look::RowSize.y;
    // The row spans -320 to 320, so the disc's centre is -320 + 14 + 42 = -264: a gap of 14, then
    // half its width. The title covers -220 to 180 and the icons 220 to 300, which keeps the three
    // apart.
    GameObject* count = UiKit::Box(go, "Count", {84, 84}, {-Look::RowSize.x / 2 + 14 + 42, 0});
    UiKit::Panel(count, Look::CountFill, 42, false);
    row->_TextNumber = UiKit::Label(UiKit::Stretched(count, "Value"), "", 36, Style::TextDark);
    row->_TextNumber->autoSize = true;
    GameObject* title = UiKit::Box(go, "Title", {400, h - 20}, {-20, 0});
    row->_TextTitle = UiKit::Label(title, "", 38, Style::TextDark, true, engine::TextAlign::Left);
    row->_TextTitle->autoSize = true;
    row->_TextTitle->minFontSize = 22;
    GameObject* icons = UiKit::Box(go, "Icons", {80, 80}, {Look::RowSize.x / 2 - 20 - 40, 0});
    row->_IconeLock = UiKit::Icon(UiKit::Stretched(icons, "Lock"), "lock", 54, Style::Muted);
    row->_IconeDone = UiKit::Icon(UiKit::Stretched(icons, "Done"), "check-circle", 60, Style::Success);
    row->_button = go;
    return row;
}

// The row list: a clipped vertical scroll view whose content the rows stack in.
void BuildRowList(GameObject* card, HomeSoloCarouselElement& element, CarouselOptimize& carousel) {
    GameObject* list = UiKit::Stretched(card, "List");
    // Margins in the order left, bottom, right, top. The 720 wide card less 30 on both sides
    // leaves 660, so the 640 wide rows have 10 to spare at either end.
    list->Transform().Stretch(Look::ListSide, Look::ListBottom, Look::ListSide, Look::ListTop);
    list->AddComponent<engine::RectMask2D>();
    // Transparent, but it catches the drags between rows.
    UiKit::Panel(list, {1, 1, 1, 0}, 0, false);
    GameObject* content = list->CreateChild("Content");
    auto& ct = content->Transform();
    // Hung from the list's top edge with a top pivot, the content grows downwards as rows are
    // added. The zero sizeDelta gives it the list's width; its height comes from the fitter.
    ct.SetAnchors({0, 1}, {1, 1});
    ct.pivot = {0.5f, 1};
    ct.sizeDelta = {0, 0};
    ct.anchoredPosition = {0, 0};
    auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = Look::RowSpacing;
    layout->padding.top = Look::ListPadTop;
    layout->padding.bottom = Look::ListPadBottom;
    layout->childAlignment = engine::LayoutAlignment::UpperCenter;
    // The preferred height is padding, rows and gaps: three rows give 8 + 3 * 112 + 2 * 14 + 24 =
    // 396. Without the fitter the content would keep its zero height.
    content->AddComponent<engine::ContentSizeFitter>()->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;

    // Sits among the rows but outside the layout, or it would take a slot of its own and push them
    // down. Created before any row, it comes first among the siblings and lies behind them.
    GameObject* highlight = UiKit::Box(content, "Highlight", Look::RowSize);
    highlight->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
    element._BackgroundSelect = UiKit::Panel(highlight, Style::Primary, Look::RowSize.y / 2, true);

    auto* scroll = list->AddComponent<engine::ScrollRect>();
    scroll->content = &content->Transform();
    scroll->horizontal = false;
    scroll->movementType = engine::ScrollRect::MovementType::Elastic;
    auto* forwarder = list->AddComponent<SecondScrollRectForOptimize>();
    forwarder->_myScrollRect = scroll;
    forwarder->Carousel = &carousel;

    element._Rect = scroll;
    element._Forwarder = forwarder;
    element._ContainerElement = content;
    element._BottomInset = Look::ListPadBottom;
    element._RowTemplate = RowTemplate;
}

void BuildHeader(GameObject* card, HomeSoloCarouselElement& element) {
    GameObject* title = UiKit::Box(card, "Title", {Look::CardWidth - 80, 130});
    UiKit::Anchor(title, {0.5f, 1}, {0, -36});
    element._Title = UiKit::Label(title, "", Style::HeadingSize, Style::Primary);
    element._Title->autoSize = true;
    element._Title->minFontSize = 30;

    GameObject* reward = UiKit::Box(card, "Reward", {260, 84});
    UiKit::Anchor(reward, {0.5f, 1}, {0, -176});
    element._CoinGroup = reward->AddComponent<engine::CanvasGroup>();
    UiKit::Panel(reward, {1.0f, 0.80f, 0.16f, 0.16f}, 42, false);
    GameObject* coin = UiKit::Box(reward, "Coin", {64, 64}, {-80, 0});
    UiKit::Panel(coin, Style::Coin, 32, true);
    UiKit::Icon(UiKit::Stretched(coin, "Glyph"), "star", 34, {1, 1, 1, 0.95f});
    element._TextCoin = UiKit::Label(UiKit::Box(reward, "Amount", {150, 70}, {30, 0}), "", 44, Look::CoinText);
    element._TextCoin->autoSize = true;

    GameObject* done = UiKit::Box(card, "Completed", {300, 84});
    // Same anchor, offset and height as the reward, so the badge can take its place; the badge
    // starts hidden, the reward visible.
    UiKit::Anchor(done, {0.5f, 1}, {0, -176});
    UiKit::Panel(done, Style::Success, 42, false);
    UiKit::LabelKey(UiKit::Stretched(done, "Label"), "solo-carousel.group-done", 36, Style::TextLight)->autoSize = true;
    element._CompletedBadge = done;
    done->SetActive(false);

    GameObject* line = UiKit::Box(card, "Divider", {Look::CardWidth - 120, 4});
    UiKit::Anchor(line, {0.5f, 1}, {0, -Look::ListTop + 14});
    UiKit::Panel(line, Look::Divider, 2, false);
}

// The index serves just the object's name. The carousel is passed down because the row list's
// forwarder keeps its address, so it must live as long as the card.
AbstractCarouselElement* MakeCard(GameObject* parent, CarouselOptimize& carousel, int i) {
    GameObject* go = parent->CreateChild("GroupCard" + std::to_string(i));
    auto& t = go->Transform();
    t.SetAnchors({0.5f, 0}, {0.5f, 1});
    // The anchors span the container's height, so x is the real width but y is a difference: the
    // card is 20 units shorter than its container.
    t.sizeDelta = {Look::CardWidth, -20};
    t.anchoredPosition = {0, 0};
    auto* element = go->AddComponent<HomeSoloCarouselElement>();
    element->_Background = UiKit::Panel(go, Style::Surface, Style::CardRadius, true);
    element->_Background->outlineWidth = Look::CardOutline;
    element->_Background->outlineColor = Style::Primary;
    BuildHeader(go, *element);
    BuildRowList(go, *element, carousel);
    return element;
}

}  // namespace

void BuildSoloHomeView(GameObject* views, GameScene& game) {
    GameObject* holder = UiKit::Stretched(views, "SoloHomeHolder");
    // The manager sits on the holder, not on the frame's root: the root is switched off at the
    // end, and the manager has to stay active meanwhile.
    auto* solo = holder->AddComponent<HomeSoloManager>();
    ViewFrame f = ViewFrame::Make(holder, "SoloHome", Tr("solo-home.title"), Style::Background, true);
    solo->_View = f.root;
    solo->_BackButton = f.backButton;
    CardScreen screen = CardScreen::Make(f, Look::CarouselTop, Look::CarouselBottom);
    solo->_CoinTarget = screen.coins;
    CarouselOptimize* carousel = screen.carousel;
    for (int i = 0; i < Look::PoolSize; ++i) carousel->_Elements.push_back(MakeCard(carousel->_Container, *carousel, i));
    solo->_Carousel = carousel;
    solo->_CarouselSetting = &carousel->_Setting;
    // Captures the pointer by value, since the local variable is gone by the time the template is
    // called. Cards made this way are all named GroupCard0.
    solo->_CardTemplate = [carousel](GameObject* parent) { return MakeCard(parent, *carousel, 0); };

    GameObject* bottom = screen.bottom;
    // PlayY counts from the bottom of the band, the button's position from its middle: 150 - 300 /
    // 2 = 0, so Play is centred.
    auto* play = UiKit::MakeButton(bottom, "PlayButton", "<sprite=\"play\" index=0>  " + Tr("solo-home.play"),
                                   Look::PlaySize, {0, Look::PlayY - Look::CarouselBottom / 2}, Style::Success);
    solo->_PlayButton = play->gameObject();
    solo->_PlayGroup = solo->_PlayButton->AddComponent<engine::CanvasGroup>();
    GameObject* allDone = UiKit::Box(bottom, "AllDone", {960, 200}, {0, 0});
    auto* message = UiKit::LabelKey(allDone, "solo-carousel.all-done", Style::BodySize, Style::TextLight);
    message->wrap = true;
    allDone->SetActive(false);
    solo->_AllDoneMessage = allDone;

    game.soloHome = solo;
    f.root->SetActive(false);
}

}  // namespace zorvic
