/*
 * Builds the shop: a frame with a close button and the wallet, the free-coins video offer with its
 * cooldown band behind it, and a two-column grid with one card per catalogue product. StoreManager
 * is the shared state: the offer, the product list, the packages and the separate price labels are
 * registered there, so game.storeManager must exist before the call. Amount and price texts are
 * created empty and their pointers go to Package, Price, StoreButton or VideoCooldown. The
 * finished view is stored in game.shopView and starts hidden.
 */
#include "game/scene/ShopViewBuilder.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "game/presentation/FitGridLayout.h"
#include "game/presentation/FitToRect.h"
#include "game/scene/Style.h"
#include "game/scene/UiKit.h"
#include "game/scene/ViewFrame.h"
#include "game/common/LocalizationManager.h"
#include "game/store/IAPButton.h"
#include "game/store/Package.h"
#include "game/store/Price.h"
#include "game/store/ShopCatalogue.h"
#include "game/store/StoreButton.h"
#include "game/store/StoreManager.h"
#include "game/store/VideoCooldown.h"
#include "game/store/VideoInApp.h"

namespace zorvic {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace Look {
constexpr Color Card{1, 1, 1, 1};
constexpr Color CardTint{0.96f, 0.97f, 1.0f, 1};
constexpr Color PriceFill = Style::Success;
constexpr Color Badge = Style::Danger;
constexpr Color Video{0.45f, 0.33f, 0.93f, 1};
constexpr Color VideoDeep{0.33f, 0.22f, 0.78f, 1};
constexpr Color VideoIdle{1, 1, 1, 0.10f};
constexpr float TopBar = 200;
constexpr float VideoHeight = 250;
constexpr float Gap = 36;
}  // namespace Look

std::string Tr(const std::string& path) { return LocalizationManager::GetString(path); }

// One payout line of a card: its glyph and the "x..." text Package fills.
engine::Text* PayoutLine(GameObject* column, const std::string& name, const std::string& glyph, Color color, float y,
                         float height) {
    // Offsets are from the line's centre: the icon covers x from -120 to -64 and the value from
    // -52 to 118, inside the width of 240.
    GameObject* line = UiKit::Box(column, name, {240, height}, {0, y});
    GameObject* icon = UiKit::Box(line, "Icon", {56, height}, {-92, 0});
    UiKit::Icon(icon, glyph, height * 0.75f, color);
    GameObject* value = UiKit::Box(line, "Value", {170, height}, {33, 0});
    engine::Text* text = UiKit::Label(value, "", height * 0.8f, Style::TextDark, true, engine::TextAlign::Left);
    text->autoSize = true;
    text->minFontSize = 24;
    return text;
}

// The card's big picture: what the pack mostly holds.
std::string MainGlyph(const sdk::ProductDefinition& d) {
    // Checked first, so a pack that removes ads and also holds coins still shows the "ban" glyph.
    // After that a currency payout anywhere in the list wins, and "magic" is left for the rest.
    if (ShopCatalogue::RemovesAds(d)) return "ban";
    for (const auto& payout : d.payouts)
        if (payout.type == sdk::PayoutType::Currency) return "database";
    return "magic";
}

// Title on top, the picture beside what the pack holds, the price below.
void BuildCard(GameObject* grid, const ShopProduct& product, StoreManager& store) {
    const sdk::ProductDefinition& d = product.definition;
    const bool removesAds = ShopCatalogue::RemovesAds(d);
    GameObject* card = grid->CreateChild(d.id);
    card->Transform().SetSize(474, 400);
    auto* face = UiKit::Panel(card, Look::Card, Style::CardRadius);
    auto* button = card->AddComponent<engine::Button>();
    // The face gives the button its visual feedback, and the whole card is the tap area.
    button->targetGraphic = face;
    auto* iap = card->AddComponent<IAPButton>();
    // The product id links the card to the store; Package and Price both get to it through this
    // component.
    iap->productId = d.id;

    GameObject* title = UiKit::Box(card, "Title", {430, 56});
    UiKit::Anchor(title, {0.5f, 1}, {0, -30});
    engine::Text* titleText = UiKit::LabelKey(title, product.titleKey, Style::SmallSize, Style::TextDark);
    titleText->autoSize = true;
    titleText->minFontSize = 22;

    // The middle band, between the title and the price tag.
    GameObject* middle = card->CreateChild("Contents");
    // The insets clear the neighbours: the price tag reaches 24 + 96 = 120 from the bottom, under
    // the 126 kept free, and the title ends 30 + 56 = 86 from the top, above the 96.
    middle->Transform().Stretch(20, 126, 20, 96);
    GameObject* disc = UiKit::Box(middle, "Picture", {136, 136});
    UiKit::Anchor(disc, {0, 0.5f}, {6, 0});
    UiKit::Panel(disc, Look::CardTint, 68, false)->raycastTarget = false;
    // Red for a pack that removes ads, coin colour for the others, decided by the same test that
    // picks the glyph.
    UiKit::Icon(UiKit::Stretched(disc, "Glyph"), MainGlyph(d), 84, removesAds ? Style::Danger : Style::Coin);
    GameObject* column = UiKit::Box(middle, "Payouts", {250, 180});
    UiKit::Anchor(column, {1, 0.5f}, {-4, 0});

    auto* package = card->AddComponent<Package>();
    package->_iAPButton = iap;
    int lines = 0;
    // Adds 1 for each payout that is not Other. The count must match the payouts that get a line
    // in the loop below, or the block would sit off centre.
    for (const auto& payout : d.payouts) lines += payout.type != sdk::PayoutType::Other;
    // Three lines share the band more tightly than one or two.
    const float step = lines >= 3 ? 48.0f : 58.0f;
    const float height = lines >= 3 ? 46.0f : 56.0f;
    // Centres the lines around 0: one sits at 0, two at 29 and -29, three at 48, 0 and -48.
    // Without any line the value goes unused.
    float y = (lines - 1) * step / 2;
    // Package has a single text field per payout type, so a product is expected to carry each type
    // at most once. Payouts of other types are skipped before y moves, so they leave no hole.
    for (const auto& payout : d.payouts) {
        if (payout.type == sdk::PayoutType::Currency)
            package->_Pieces = PayoutLine(column, "CoinPayout", "database", Style::Coin, y, height);
        else if (payout.type == sdk::PayoutType::Item)
            package->_Indices = PayoutLine(column, "CluePayout", "lightbulb-o", Style::Primary, y, height);
        else if (payout.type == sdk::PayoutType::Resource)
            package->_Poubelle = PayoutLine(column, "TrashPayout", "trash", Style::Secondary, y, height);
        else continue;
        y -= step;
    }
    if (removesAds) {
        // Beside the picture and clear of the price tag, so a long translation shrinks
        // instead of running under the tag.
        GameObject* about = card->CreateChild("About");
        // The left inset of 176 clears the picture, which ends at 20 + 6 + 136 = 162.
        about->Transform().Stretch(176, 136, 24, 100);
        engine::Text* t = UiKit::LabelKey(about, "shop.remove-ads-description", 28, Style::Muted, false,
                                          engine::TextAlign::Left);
        t->wrap = true;
        t->autoSize = true;
        t->minFontSize = 18;
    }

    GameObject* pill = UiKit::Box(card, "PriceTag", {380, 96});
    UiKit::Anchor(pill, {0.5f, 0}, {0, 24});
    // Not a raycast target, so a tap on the price counts as a tap on the card.
    UiKit::Panel(pill, Look::PriceFill, 48)->raycastTarget = false;
    engine::Text* price = UiKit::Label(UiKit::Stretched(pill, "Value"), "", Style::BodySize, Style::TextLight);
    // A pack that removes ads shows its price through a Price component registered in _Prices, and
    // its Package gets no price text. Other packs get theirs from Package, so each tag has one
    // writer.
    if (removesAds) {
        auto* label = card->AddComponent<Price>();
        label->_Product = iap;
        label->_Text = price;
        store._Prices.push_back(label);
    } else {
        package->_Price = price;
    }
    store._Packages.push_back(package);

    // The badge is optional: an empty key means none. It hangs over the card's top edge by 28.
    if (!product.badgeKey.empty()) {
        GameObject* badge = UiKit::Box(card, "Badge", {300, 60});
        UiKit::Anchor(badge, {0.5f, 1}, {0, 28});
        UiKit::Panel(badge, Look::Badge, 30)->raycastTarget = false;
        engine::Text* t = UiKit::LabelKey(UiKit::Stretched(badge, "Label"), product.badgeKey, 28, Style::TextLight);
        t->autoSize = true;
        t->minFontSize = 18;
    }
}

// The band at the top of the body that the offer and its cooldown share.
GameObject* VideoBand(GameObject* body, const std::string& name) {
    GameObject* band = body->CreateChild(name);
    // Anchored to both upper corners, so the width follows the body: sizeDelta.x of minus two
    // margins leaves one margin on each side. The vertical anchors coincide, so sizeDelta.y is the
    // plain height. Offer and cooldown both use this and therefore cover the same area.
    band->Transform().SetAnchors({0, 1}, {1, 1});
    band->Transform().pivot = {0.5f, 1};
    band->Transform().sizeDelta = {-2 * Style::Margin, Look::VideoHeight};
    band->Transform().anchoredPosition = {0, -20};
    return band;
}

// Where the offer stood, while its cooldown runs: when it comes back.
void BuildVideoCooldown(GameObject* body, VideoInApp* video) {
    GameObject* band = VideoBand(body, "VideoCooldown");
    GameObject* face = UiKit::Stretched(band, "Face");
    UiKit::Panel(face, Look::VideoIdle, Style::CardRadius, false)->raycastTarget = false;
    GameObject* clock = UiKit::Box(face, "Clock", {160, 160});
    UiKit::Anchor(clock, {0, 0.5f}, {40, 0});
    UiKit::Panel(clock, {1, 1, 1, 0.08f}, 80, false)->raycastTarget = false;
    UiKit::Icon(UiKit::Stretched(clock, "Glyph"), "clock-o", 100, {1, 1, 1, 0.7f});
    GameObject* label = UiKit::Box(face, "Label", {700, 160});
    UiKit::Anchor(label, {0, 0.5f}, {230, 0});
    engine::Text* text = UiKit::Label(label, "", Style::BodySize, {1, 1, 1, 0.85f}, false, engine::TextAlign::Left);
    text->wrap = true;
    text->autoSize = true;
    text->minFontSize = 26;
    // On the band and not on the face, so the face can be hidden while the component goes on
    // watching the video.
    auto* cooldown = band->AddComponent<VideoCooldown>();
    cooldown->_Video = video;
    cooldown->_Face = face;
    cooldown->_Text = text;
}

// Builds the tappable offer and returns its component, which BuildVideoCooldown needs in turn.
VideoInApp* BuildVideoOffer(GameObject* body) {
    GameObject* offer = VideoBand(body, "VideoOffer");
    auto* group = offer->AddComponent<engine::CanvasGroup>();
    UiKit::Panel(offer, Look::Video, Style::CardRadius);
    auto* button = offer->AddComponent<engine::Button>();
    // Picks up the image that Panel has just put on the same object, so Panel has to come first.
    button->targetGraphic = offer->GetComponent<engine::Image>();

    GameObject* play = UiKit::Box(offer, "Play", {160, 160});
    UiKit::Anchor(play, {0, 0.5f}, {40, 0});
    UiKit::Panel(play, Look::VideoDeep, 80, false)->raycastTarget = false;
    UiKit::Icon(UiKit::Stretched(play, "Glyph"), "play-circle", 110, Style::TextLight);

    GameObject* title = UiKit::Box(offer, "Title", {560, 80});
    UiKit::Anchor(title, {0, 0.5f}, {230, 40});
    UiKit::LabelKey(title, "shop.free-coins", Style::BodySize, Style::TextLight, true, engine::TextAlign::Left);
    GameObject* sub = UiKit::Box(offer, "Subtitle", {560, 60});
    UiKit::Anchor(sub, {0, 0.5f}, {230, -40});
    UiKit::LabelKey(sub, "shop.watch-video", Style::SmallSize, {1, 1, 1, 0.8f}, false, engine::TextAlign::Left);

    GameObject* gain = UiKit::Box(offer, "Gain", {220, 100});
    UiKit::Anchor(gain, {1, 0.5f}, {-30, 0});
    UiKit::Panel(gain, Style::Coin, 50, false)->raycastTarget = false;
    // Created before the gain label because the text is taken from its _CoinGain: a gain of 50
    // reads "+50", and the label cannot drift from the value.
    auto* video = offer->AddComponent<VideoInApp>();
    UiKit::Label(UiKit::Stretched(gain, "Value"), "+" + std::to_string(video->_CoinGain), Style::BodySize,
                 Style::TextDark);
    video->_group = group;
    video->_LaunchVideo = button;
    video->_CoinTransform = gain;
    return video;
}

}  // namespace

void BuildShopView(engine::GameObject* overlay, GameScene& game) {
    ViewFrame f = ViewFrame::Make(overlay, "Shop", Tr("shop.title"), Style::Background, false);
    auto* close = UiKit::MakeButton(f.root, "CloseButton", "<sprite=\"times\" index=0>", {130, 130}, {0, 0},
                                    {1, 1, 1, 0.18f});
    UiKit::Anchor(close->gameObject(), {1, 1}, {-Style::Margin, -35});
    engine::GameObject* root = f.root;
    // Captures the root pointer by value, since the frame f is a local that is gone when the
    // button is pressed. Closing only hides the view, so it can be shown again without a rebuild.
    close->onClick += [root] { root->SetActive(false); };

    // The wallet, where the coin flight lands; a press keeps the shop open.
    GameObject* coins = UiKit::Box(f.root, "Coins", {300, 100});
    UiKit::Anchor(coins, {0, 1}, {Style::Margin, -50});
    UiKit::Panel(coins, {0, 0, 0, 0.25f}, 50, false);
    auto* counter = coins->AddComponent<StoreButton>();
    counter->_Text = UiKit::Label(UiKit::Stretched(coins, "Value"), "", Style::BodySize, Style::Coin);

    StoreManager& store = *game.storeManager;
    store._Video = BuildVideoOffer(f.body);
    BuildVideoCooldown(f.body, store._Video);
    // The offer fades in over its cooldown band.
    store._Video->gameObject()->SetAsLastSibling();

    GameObject* area = f.body->CreateChild("Products");
    // The top inset adds up the band and its surroundings: 250 + 20 + 36 + 30 = 336. It uses
    // VideoHeight, so the grid moves down when the band grows.
    area->Transform().Stretch(Style::Margin, Style::Margin, Style::Margin, Look::VideoHeight + 20 + Look::Gap + 30);
    GameObject* gridGo = UiKit::Stretched(area, "Grid");
    auto* grid = gridGo->AddComponent<engine::GridLayoutGroup>();
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->spacing = {Look::Gap, Look::Gap + 20};
    // Room for the badges of the first row, which rise 28 above their cards. The extra 20 in the
    // vertical spacing does the same for the rows below.
    grid->padding.top = 30;
    grid->childAlignment = engine::LayoutAlignment::UpperCenter;
    gridGo->AddComponent<FitGridLayout>();

    // Catalogue order is grid order, two to a row, so five products fill three rows. BuildCard
    // appends to the store's lists without clearing them, so this view is meant to be built once.
    store._Products = ShopCatalogue::Load();
    for (const ShopProduct& product : store._Products) BuildCard(gridGo, product, store);

    // Over the popups' layer, yet inside the safe area and above the banner.
    f.root->AddComponent<FitToRect>()->target = game.views;
    game.shopView = f.root;
    f.root->SetActive(false);
}

}  // namespace zorvic
