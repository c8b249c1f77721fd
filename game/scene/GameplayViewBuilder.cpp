/*
 * Reads the gameplay settings from JSON and builds the level-play view in code. Build puts the
 * tile manager, grid, answer row and controller on one holder, then calls helpers that create the
 * widgets under an inner view and store them directly in the fields of those components. Tiles and
 * progress dots are not built here in advance: the pool and the controller receive MakeTuile and
 * MakeDot as factory functions. Siblings are stacked in creation order, so the order of the helper
 * calls decides what covers what.
 */
#include "game/scene/GameplayViewBuilder.h"

#include "engine/core/JsonText.h"
#include "engine/core/ColorUtility.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Storage.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "game/gameplay/AnswerArea.h"
#include "game/gameplay/ColorFromTheme.h"
#include "game/gameplay/GamePlayController.h"
#include "game/gameplay/GridGame.h"
#include "game/gameplay/PopupGameOver.h"
#include "game/gameplay/Tuile.h"
#include "game/gameplay/TuileManager.h"
#include "game/presentation/LerpColor.h"
#include "game/presentation/PoolManager.h"
#include "game/presentation/Vibrate.h"
#include "game/scene/Style.h"
#include "game/scene/UiKit.h"
#include "game/common/LocalizationManager.h"
#include "game/common/Translator.h"

// Table of contents
// [SECTION] Look          sizes and colours of the level-play view
// [SECTION] Settings      values of the settings assets
// [SECTION] Templates     tile, progress dot, praise words
// [SECTION] View          the widget tree and its wiring
// [SECTION] Game-over popup

namespace zorvic {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// [SECTION] Look

namespace Look {
// Tiles: a rounded face over a darker base that shows below it.
constexpr float TileHeight = 148;
constexpr float TileRadius = 32;
constexpr float TileShadowDrop = 14;
// Applied left and right of the text: a text 60 wide gives 60 + 88 = 148, exactly the least tile
// width, and a longer one widens the tile.
constexpr float TilePadding = 44;
constexpr float TileFontSize = 70;
constexpr Color TileShadow{0.0f, 0.0f, 0.06f, 0.38f};
constexpr Color TileGloss{1, 1, 1, 0.13f};
constexpr Color TileDefault = Style::Primary;
// Pool: enough tiles for a long level without growing mid-game.
constexpr int TilePoolSize = 48;

// Screen bands, measured from the top and from the bottom of the canvas.
constexpr float TopBarY = 110;
constexpr float RoundButton = 116;
constexpr float HeartSize = 104;
// TopAnchored and BottomAnchored treat their distances as running to the widget's centre, so this
// 84-high chip spans 70 to 154 below the top edge.
constexpr float LevelChipY = 112;
constexpr float TitleY = 262;
constexpr float TitleSize = 74;
// Narrower than the title so that a tilted word clears the corner buttons.
constexpr float PraiseWidth = 780;
constexpr float PraiseSize = 118;
// The dots span 355 to 389 from the top, between the title, which ends at 327, and the grid, which
// begins at 450.
constexpr float DotsY = 372;
constexpr float DotSize = 34;
constexpr float DotSpacing = 20;
// The three grid values are insets from the canvas edges, not centre positions like the other
// bands.
constexpr float GridTop = 450;
constexpr float GridBottom = 640;
constexpr float GridSide = 40;
// Centred here, the 210-high answer row spans 400 to 610 from the bottom, which leaves 30 below
// the grid area.
constexpr float RowY = 505;
constexpr float RowHeight = 210;
// The jokers span 140 to 290 from the bottom. Their tags hang 26 lower, to 114, so moving this
// band down has to leave room for them.
constexpr float JokerY = 215;
constexpr float JokerSize = 150;
constexpr float JokerGap = 56;
constexpr float BadgeSize = 62;
// The price tag straddles the bottom edge of a joker button.
constexpr Vec2 PriceTag{118, 52};
// Tiles wait below the screen until the grid places them.
constexpr float TemporaryY = -3200;

constexpr Color Panel{1, 1, 1, 0.07f};
constexpr Color PanelEdge{1, 1, 1, 0.16f};
constexpr Color ButtonFace{1, 1, 1, 0.12f};
constexpr float GlowAlpha = 0.09f;
constexpr Color EmptyHeart{1, 1, 1, 0.35f};

// The game-over popup: a card over the dimmed, fallen tiles.
constexpr Vec2 PopupCard{860, 860};
constexpr float PopupHeart = 200;
constexpr Vec2 ContinueButton{640, 170};
constexpr Vec2 GiveUpButton{460, 110};
constexpr float CountdownBadge = 96;
constexpr Color CardFace{1, 1, 1, 1};
}  // namespace Look

// [SECTION] Settings

float Number(const nlohmann::json& asset, const char* key, float fallback) {
    // A missing key or a value of another type gives the fallback, where a direct get would throw
    // on a wrong type. Each setting is therefore optional.
    auto it = asset.find(key);
    return it != asset.end() && it->is_number() ? it->get<float>() : fallback;
}

// Accepts fractional numbers too and cuts them off, so 2.7 in the settings becomes 2.
int Integer(const nlohmann::json& asset, const char* key, int fallback) {
    auto it = asset.find(key);
    return it != asset.end() && it->is_number() ? it->get<int>() : fallback;
}

Color Colour(const nlohmann::json& asset, const char* key, Color fallback) {
    auto it = asset.find(key);
    Color parsed;
    // The parsed colour is used only if the whole chain succeeds; a string that is no valid colour
    // gives the fallback like a missing key.
    if (it != asset.end() && it->is_string() && engine::ColorUtility::TryParseHtmlString(it->get<std::string>(), parsed))
        return parsed;
    return fallback;
}

// Returns a reference into the given JSON, or to one shared empty object when the section is
// missing or is no object. Callers can thus look up keys without a test. The JSON passed in must
// outlive the reference, so do not pass a temporary.
const nlohmann::json& Asset(const nlohmann::json& settings, const char* name) {
    static const nlohmann::json kEmpty = nlohmann::json::object();
    auto it = settings.is_object() ? settings.find(name) : settings.end();
    return it != settings.end() && it->is_object() ? *it : kEmpty;
}

// The names are compared exactly, including case, so "static" gives the fallback.
engine::RigidbodyType2D BodyType(const nlohmann::json& asset, engine::RigidbodyType2D fallback) {
    auto it = asset.find("_BodyType");
    if (it == asset.end() || !it->is_string()) return fallback;
    const std::string kind = it->get<std::string>();
    if (kind == "Static") return engine::RigidbodyType2D::Static;
    if (kind == "Kinematic") return engine::RigidbodyType2D::Kinematic;
    if (kind == "Dynamic") return engine::RigidbodyType2D::Dynamic;
    return fallback;
}

// [SECTION] Templates

engine::Image* Shape(GameObject* parent, const std::string& name, Color color, float radius) {
    GameObject* go = UiKit::Stretched(parent, name);
    // The tile root lays out its children in a row. Without this flag the shadow, face and gloss
    // would be placed beside the label and widen the tile instead of lying behind or over it.
    go->AddComponent<engine::LayoutElement>()->ignoreLayout = true;
    engine::Image* image = UiKit::Panel(go, color, radius, false);
    return image;
}

Superlatif Praise(const char* word, Color fill, Color outline, float angle) { return {word, fill, outline, angle}; }

// [SECTION] View

GameObject* TopAnchored(GameObject* parent, const std::string& name, Vec2 size, float x, float fromTop) {
    GameObject* go = UiKit::Box(parent, name, size);
    UiKit::Anchor(go, {0.5f, 1}, {x, -fromTop});
    // The centre pivot and the repeated position make fromTop measure to the widget's centre,
    // whatever pivot Anchor has left. The y value is negative because up is positive.
    go->Transform().pivot = {0.5f, 0.5f};
    go->Transform().anchoredPosition = {x, -fromTop};
    return go;
}

// The mirror of TopAnchored: the anchor is the bottom edge, so the distance stays positive, and it
// again runs to the widget's centre.
GameObject* BottomAnchored(GameObject* parent, const std::string& name, Vec2 size, float x, float fromBottom) {
    GameObject* go = UiKit::Box(parent, name, size);
    UiKit::Anchor(go, {0.5f, 0}, {x, fromBottom});
    go->Transform().pivot = {0.5f, 0.5f};
    go->Transform().anchoredPosition = {x, fromBottom};
    return go;
}

// Half the size as corner radius turns the square into a circle. The button is created at its
// parent's centre, so the caller has to place it, by Anchor or through a layout group.
engine::Button* RoundButton(GameObject* parent, const std::string& name, const std::string& icon, float size,
                            Color face, Color iconColor) {
    GameObject* go = UiKit::Box(parent, name, {size, size});
    engine::Image* image = UiKit::Panel(go, face, size / 2, false);
    auto* button = go->AddComponent<engine::Button>();
    button->targetGraphic = image;
    UiKit::Icon(UiKit::Stretched(go, "Icon"), icon, size * 0.46f, iconColor);
    return button;
}

// A small round counter on a joker button's corner (x: -1 left, 1 right).
engine::Text* Badge(GameObject* parent, const std::string& name, Color color, float side) {
    // For a 150-wide button this is 54, so the 62-wide badge reaches to 85, which is 10 past the
    // button's edge at 75. A side of -1 mirrors it to the left corner.
    const float corner = Look::JokerSize * 0.36f;
    GameObject* badge = UiKit::Box(parent, name, {Look::BadgeSize, Look::BadgeSize}, {corner * side, corner});
    UiKit::Panel(badge, color, Look::BadgeSize / 2, true);
    engine::Text* text = UiKit::Label(UiKit::Stretched(badge, "Count"), "0", 32, Style::TextLight);
    return text;
}

// A gold coin with its star, as the coin flights show it.
void CoinGlyph(GameObject* parent, const std::string& name, float size, Vec2 position) {
    GameObject* coin = UiKit::Box(parent, name, {size, size}, position);
    UiKit::Panel(coin, Style::Coin, size / 2, false);
    UiKit::Icon(UiKit::Stretched(coin, "Star"), "star", size * 0.55f, {1, 1, 1, 0.95f});
}

// One face of a joker button, shown or hidden as a whole.
engine::CanvasGroup* Face(GameObject* button, const std::string& name) {
    GameObject* face = UiKit::Stretched(button, name);
    auto* group = face->AddComponent<engine::CanvasGroup>();
    // A face covers the whole button, so it has to let taps through to the button beneath it.
    group->blocksRaycasts = false;
    return group;
}

// A coin price on a tag under the button; returns the price text.
engine::Text* PriceTag(GameObject* face) {
    // The y of -75 is the button's bottom edge, so half of the 52-high tag lies on the button and
    // half below it.
    GameObject* tag = UiKit::Box(face, "PriceTag", Look::PriceTag, {0, -Look::JokerSize / 2});
    UiKit::Panel(tag, Style::Surface, Look::PriceTag.y / 2, true);
    const float coin = Look::PriceTag.y * 0.7f;
    // The coin is 36.4 wide, and this x of -32.8 puts its left edge 8 inside the tag.
    CoinGlyph(tag, "Coin", coin, {-Look::PriceTag.x / 2 + coin / 2 + 8, 0});
    // The price gets the remaining 65.6, centred at 22.2. That leaves about 4 between it and the
    // coin and 4 to the tag's right edge.
    GameObject* price = UiKit::Box(tag, "Price", {Look::PriceTag.x - coin - 16, Look::PriceTag.y}, {coin / 2 + 4, 0});
    engine::Text* text = UiKit::Label(price, "0", 32, Style::TextDark);
    // A long price shrinks, down to size 20, because the room beside the coin is fixed.
    text->autoSize = true;
    text->minFontSize = 20;
    return text;
}

void BuildBackground(GameObject* view, GamePlayController& game) {
    UiKit::Panel(UiKit::Stretched(view, "Background"), Style::Background, 0, false);
    // Soft discs of the theme colour behind everything.
    GameObject* glows = UiKit::Stretched(view, "Glows");
    auto* group = glows->AddComponent<engine::CanvasGroup>();
    // One group fades all the discs together, so their own colours can stay opaque.
    group->alpha = Look::GlowAlpha;
    group->blocksRaycasts = false;
    struct Spot {
        Vec2 anchor;
        float size;
    };
    const Spot spots[] = {{{0.08f, 0.88f}, 640}, {{0.97f, 0.55f}, 780}, {{0.15f, 0.1f}, 600}};
    for (const Spot& spot : spots) {
        GameObject* glow = glows->CreateChild("Glow");
        // With both anchors on one point the disc keeps its fixed size, while its centre follows a
        // fraction of the view. A centre at 0.97 of the width leaves nearly half the disc outside
        // the right edge.
        glow->Transform().SetAnchors(spot.anchor, spot.anchor);
        glow->Transform().sizeDelta = {spot.size, spot.size};
        UiKit::Panel(glow, Look::TileDefault, spot.size / 2, false)->raycastTarget = false;
        glow->AddComponent<ColorFromTheme>();
        game._BackgroundGraphics.push_back(glow);
    }
}

// Returns the bar because Build must move it in front again once the game-over popup exists.
GameObject* BuildTopBar(GameObject* view, GamePlayController& game) {
    GameObject* bar = view->CreateChild("TopBar");
    bar->Transform().Stretch();
    game._ReturnHome = RoundButton(bar, "ReturnHome", "chevron-left", Look::RoundButton, Look::ButtonFace,
                                   Style::TextLight);
    // Half the widget's size is taken off TopBarY, for this button and for the lives alike. The
    // 116 button starts 52 down and the 104 heart 58 down, so both are centred at 110.
    UiKit::Anchor(game._ReturnHome->gameObject(), {0, 1}, {Style::Margin, -(Look::TopBarY - Look::RoundButton / 2)});

    GameObject* chip = TopAnchored(bar, "Level", {220, 84}, 0, Look::LevelChipY);
    UiKit::Panel(chip, Look::ButtonFace, 42, false);
    game._Chrono = UiKit::Label(UiKit::Stretched(chip, "Chrono"), "", 46, Style::TextLight);

    GameObject* lives = UiKit::Box(bar, "Lives", {Look::HeartSize, Look::HeartSize});
    UiKit::Anchor(lives, {1, 1}, {-Style::Margin, -(Look::TopBarY - Look::HeartSize / 2)});
    game._HeartLife = UiKit::Stretched(lives, "HeartLife");
    UiKit::Icon(game._HeartLife, "heart", Look::HeartSize, Style::Danger);
    // The count is a child of the full heart, so it disappears with it when the empty heart takes
    // its place.
    game._CountLifeText = UiKit::Label(UiKit::Stretched(game._HeartLife, "Count"), "", 40, Style::TextLight);
    game._HeartNoLife = UiKit::Stretched(lives, "HeartNoLife");
    UiKit::Icon(game._HeartNoLife, "heart-o", Look::HeartSize, Look::EmptyHeart);
    // Both hearts fill the same box, so only one of them starts active.
    game._HeartNoLife->SetActive(false);
    return bar;
}

void BuildHeader(GameObject* view, GamePlayController& game) {
    GameObject* title = TopAnchored(view, "Title", {1000, 130}, 0, Look::TitleY);
    game._Title = UiKit::Label(title, "", Look::TitleSize, Style::TextLight);
    game._Title->autoSize = true;
    game._Title->minFontSize = 36;

    GameObject* praise = TopAnchored(view, "Superlatif", {Look::PraiseWidth, 170}, 0, Look::TitleY);
    // The praise lies on the title's centre line and starts fully transparent, so the title can be
    // read until the praise is given a visible colour.
    game._SuperlatifImage = UiKit::Label(praise, "", Look::PraiseSize, Color::White().WithAlpha(0));
    game._SuperlatifImage->outlineWidth = 9;
    game._SuperlatifImage->autoSize = true;
    game._SuperlatifImage->minFontSize = 60;

    GameObject* dots = TopAnchored(view, "Dots", {1000, Look::DotSize}, 0, Look::DotsY);
    auto* row = dots->AddComponent<engine::HorizontalLayoutGroup>();
    // Dots of 34 with gaps of 20 fit the 1000-wide row up to a count of 18, which takes 952; 19
    // would take 1006.
    row->spacing = Look::DotSpacing;
    row->childAlignment = engine::LayoutAlignment::MiddleCenter;
    game._ContainerDot = dots;
    // The controller gets a function that makes a dot under a given parent, so there is no sample
    // dot in the tree to hide or to skip when counting.
    game._DotTemplate = &GameplayViewBuilder::MakeDot;
}

GameObject* BuildGrid(GameObject* view, GridGame& grid, TuileManager& tiles) {
    GameObject* area = view->CreateChild("Grid");
    // The insets go in the order left, bottom, right, top.
    area->Transform().Stretch(Look::GridSide, Look::GridBottom, Look::GridSide, Look::GridTop);
    grid._Container = area;
    // The waiting point is a child of the grid area, which is also the container WirePool gives
    // the tiles, so its position and theirs are in the same space.
    GameObject* waiting = UiKit::Box(area, "TemporaryPosition", {1, 1}, {0, Look::TemporaryY});
    tiles._TemporaryPosition = waiting;
    return area;
}

// The row component receives only the panel as its container; no answer slots are created here.
// Half the height as radius gives the panel round ends.
void BuildAnswerRow(GameObject* view, AnswerArea& row) {
    GameObject* panel = BottomAnchored(view, "AnswerRow", {1000, Look::RowHeight}, 0, Look::RowY);
    engine::Image* face = UiKit::Panel(panel, Look::Panel, Look::RowHeight / 2, false);
    face->outlineWidth = 4;
    face->outlineColor = Look::PanelEdge;
    row._Container = panel;
}

engine::Button* Joker(GameObject* bar, const std::string& name, const std::string& icon, Color face) {
    engine::Button* button = RoundButton(bar, name, icon, Look::JokerSize, face, Style::TextLight);
    // RoundButton makes its panel without a shadow, so the jokers switch it on afterwards.
    button->gameObject()->GetComponent<engine::Image>()->shadow = true;
    // Every joker starts hidden, and the controller keeps the buttons through which they can be
    // shown.
    button->gameObject()->SetActive(false);
    return button;
}

// The jokers a level offers stay centred, whichever of them are shown.
// Clue and trash show their stock on a corner badge while there is one,
// their coin price on a tag otherwise.
void BuildJokers(GameObject* view, GamePlayController& game) {
    GameObject* bar = BottomAnchored(view, "Jokers", {1000, Look::JokerSize}, 0, Look::JokerY);
    auto* row = bar->AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = Look::JokerGap;
    row->childAlignment = engine::LayoutAlignment::MiddleCenter;

    game._IndicesPieceButton = Joker(bar, "Clue", "lightbulb-o", Style::Primary);
    GameObject* clue = game._IndicesPieceButton->gameObject();
    game._IndicePieceCountGroup = Face(clue, "StockFace");
    game._IndicesPieceText = Badge(game._IndicePieceCountGroup->gameObject(), "Stock", Style::Secondary, 1);
    game._IndicePieceCoinGroup = Face(clue, "PriceFace");
    // The stock and price faces lie on top of each other. Starting this one at alpha 0 leaves just
    // the stock visible; code that switches them must change both alphas.
    game._IndicePieceCoinGroup->alpha = 0;
    game._IndicesPriceText = PriceTag(game._IndicePieceCoinGroup->gameObject());

    game._IndiceVideoButton = Joker(bar, "ClueVideo", "film", Style::Secondary);
    // This joker has no stock or price face; the group added here covers the button as a whole.
    game._IndiceVideoButton->gameObject()->AddComponent<engine::CanvasGroup>();
    // Uses the size and offset of the price tags, so the tags of neighbouring jokers line up.
    GameObject* free = UiKit::Box(game._IndiceVideoButton->gameObject(), "FreeTag", Look::PriceTag,
                                  {0, -Look::JokerSize / 2});
    UiKit::Panel(free, Style::Surface, Look::PriceTag.y / 2, true);
    engine::Text* freeText = UiKit::LabelKey(free, "common.free", 30, Style::Secondary);
    freeText->autoSize = true;
    freeText->minFontSize = 18;

    game._LoupesButton = Joker(bar, "Loupe", "search", Style::Success);

    game._TrashsButton = Joker(bar, "Trash", "trash", Style::Danger);
    GameObject* trash = game._TrashsButton->gameObject();
    // The decoy count hangs on the button itself, not on a face, so it stays visible whichever
    // face shows. It takes the left corner because the stock badge uses the right one.
    game._TrashCountText = Badge(trash, "Decoys", Style::TextDark, -1);
    game._TrashPieceCountGroup = Face(trash, "StockFace");
    game._TrashsPieceText = Badge(game._TrashPieceCountGroup->gameObject(), "Stock", Style::Secondary, 1);
    // Same arrangement as on the clue button: two stacked faces, with the price one transparent at
    // first.
    game._TrashPieceCoinGroup = Face(trash, "PriceFace");
    game._TrashPieceCoinGroup->alpha = 0;
    game._TrashsPriceText = PriceTag(game._TrashPieceCoinGroup->gameObject());
}

// [SECTION] Game-over popup

GameObject* Caption(GameObject* parent, const std::string& name, const std::string& key, Vec2 size, float fontSize,
                    Color color) {
    GameObject* go = UiKit::Box(parent, name, size);
    engine::Text* text = UiKit::LabelKey(go, key, fontSize, color);
    text->autoSize = true;
    // A long translation may shrink to half the given size, for example from 52 to 26.
    text->minFontSize = fontSize * 0.5f;
    // The object is returned because it is created at its parent's centre and the caller still has
    // to place it.
    return go;
}

// The continue button: a video face (with the countdown badge) and a coin face.
void BuildContinueButton(GameObject* card, PopupGameOver& popup) {
    const Vec2 size = Look::ContinueButton;
    // The button's own caption stays empty, since each face brings its own text.
    popup._TryAgainButton = UiKit::MakeButton(card, "TryAgain", "", size, {0, -110}, Style::Success);

    GameObject* pub = UiKit::Stretched(popup._TryAgainButton->gameObject(), "Pub");
    pub->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    UiKit::Icon(UiKit::Box(pub, "Film", {90, 90}, {-size.x / 2 + 80, 0}), "play-circle", 74, Style::TextLight);
    // The text is 460 wide and centred at 40, so it spans -190 to 270 and clears the film icon,
    // whose box ends at -195.
    GameObject* watch = Caption(pub, "Watch", "gameover.watch-video", {size.x - 180, 90}, 52, Style::TextLight);
    watch->Transform().anchoredPosition = {40, 0};
    // Both faces fill the button and neither is hidden here. The popup component gets them as _Pub
    // and _Coin, and shown together they would overlap.
    popup._Pub = pub;

    GameObject* coin = UiKit::Stretched(popup._TryAgainButton->gameObject(), "Coin");
    coin->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    GameObject* label = Caption(coin, "Continue", "gameover.continue", {330, 90}, 56, Style::TextLight);
    label->Transform().anchoredPosition = {-110, 0};
    // The tag spans 90 to 290, to the right of the continue label, which ends at 55.
    GameObject* tag = UiKit::Box(coin, "Cost", {200, 96}, {size.x / 2 - 130, 0});
    UiKit::Panel(tag, {0, 0, 0, 0.18f}, 48, false);
    CoinGlyph(tag, "CoinGlyph", 62, {-58, 0});
    popup._TextCostRetry = UiKit::Label(UiKit::Box(tag, "Price", {110, 80}, {30, 0}), "0", 48, Style::TextLight);
    popup._TextCostRetry->autoSize = true;
    popup._TextCostRetry->minFontSize = 24;
    popup._Coin = coin;

    // The badge is a child of the button and not of the video face, so hiding either face leaves
    // it in place. It is created last and therefore lies over both.
    GameObject* badge = UiKit::Box(popup._TryAgainButton->gameObject(), "CountDown",
                                   {Look::CountdownBadge, Look::CountdownBadge}, {size.x / 2 - 10, size.y / 2 - 6});
    UiKit::Panel(badge, Style::Primary, Look::CountdownBadge / 2, true)->outlineWidth = 6;
    badge->GetComponent<engine::Image>()->outlineColor = Style::Surface;
    popup._TextCountdDown = UiKit::Label(UiKit::Stretched(badge, "Digit"), "4", 56, Style::TextLight);
}

// Over the game, under the top bar, so the chrono and the way home stay in reach.
PopupGameOver* BuildGameOverPopup(GameObject* view) {
    GameObject* root = UiKit::Stretched(view, "PopupGameOver");
    root->AddComponent<engine::CanvasGroup>();
    // The backdrop fills the whole view, not just the card, so it covers the siblings made before
    // the popup.
    UiKit::Panel(root, Style::Backdrop, 0, false);
    auto* popup = root->AddComponent<PopupGameOver>();

    GameObject* card = UiKit::Box(root, "Card", Look::PopupCard, {0, -40});
    UiKit::Panel(card, Look::CardFace, Style::CardRadius, true);
    // Centred on the card's top edge at 430, so half of the heart rises above the card.
    GameObject* heart = UiKit::Box(card, "Heart", {Look::PopupHeart, Look::PopupHeart}, {0, Look::PopupCard.y / 2});
    UiKit::Panel(heart, Style::Danger, Look::PopupHeart / 2, true)->outlineWidth = 10;
    heart->GetComponent<engine::Image>()->outlineColor = Look::CardFace;
    UiKit::Icon(UiKit::Stretched(heart, "Icon"), "heartbeat", Look::PopupHeart * 0.5f, Style::TextLight);

    Caption(card, "Title", "gameover.title", {Look::PopupCard.x - 120, 110}, Style::TitleSize, Style::TextDark)
        ->Transform()
        .anchoredPosition = {0, 230};
    GameObject* message = UiKit::Box(card, "Message", {Look::PopupCard.x - 160, 150}, {0, 95});
    engine::Text* text = UiKit::LabelKey(message, "gameover.message", Style::BodySize, Style::Muted, false);
    text->wrap = true;

    BuildContinueButton(card, *popup);
    // The face colour has zero alpha, so the button shows as bare text but keeps its full tap
    // area.
    popup->_GameOverButton = UiKit::MakeButton(card, "GiveUp", "", Look::GiveUpButton, {0, -320}, {0, 0, 0, 0});
    // Relies on MakeButton naming its text child "Label"; the result is used without a null test,
    // so a rename there has to be repeated here.
    engine::GameObject* giveUp = popup->_GameOverButton->gameObject()->Find("Label");
    engine::Text* giveUpText = giveUp->GetComponent<engine::Text>();
    giveUpText->SetText(LocalizationManager::GetString("gameover.give-up"));
    giveUpText->color = Style::Muted;
    giveUp->AddComponent<Translator>()->Path = "gameover.give-up";
    // The face is invisible, so a shadow under it would have nothing to belong to.
    popup->_GameOverButton->gameObject()->GetComponent<engine::Image>()->shadow = false;
    // Switched off only after all children are in place; the controller gets the popup through the
    // returned pointer.
    root->SetActive(false);
    return popup;
}

// Gives the tile pool its factory, its size and the grid area as parent. The container is set on
// the pool and on the entry that owns it, so a change of parent has to be made in both.
void WirePool(PoolManager& pools, GameObject* grid) {
    Poolinfos& tiles = pools.Tuiles();
    tiles.Pool()._objectToPool = &GameplayViewBuilder::MakeTuile;
    tiles.Pool()._amountToPool = Look::TilePoolSize;
    tiles.Pool()._container = grid;
    tiles.Container = grid;
}

std::vector<std::string> DecoyFiles() { return engine::Storage::ListResources("FakeWords"); }

}  // namespace

// [SECTION] Settings

nlohmann::json GameplayViewBuilder::ReadGameSettings() {
    // A missing resource and unusable content are told apart only in the log. Both give an empty
    // object, which makes each section read as empty and leaves the defaults standing.
    const std::optional<std::string> text = engine::Storage::ReadResourceText("game_settings");
    if (!text) {
        engine::Log::Warning("game_settings not found: the settings keep their defaults");
        return nlohmann::json::object();
    }
    // Text that fails to parse becomes a null value, which is no object, so it takes the same path
    // as valid JSON of the wrong kind.
    nlohmann::json parsed = engine::ParseJson(*text).value_or(nlohmann::json());
    if (!parsed.is_object()) {
        engine::Log::Warning("game_settings is not a JSON object: the settings keep their defaults");
        return nlohmann::json::object();
    }
    return parsed;
}

// The struct starts with its own defaults, and each of them is passed as the fallback for its key,
// so a partial section changes only what it names. The other readers work the same way.
GridGameSetting GameplayViewBuilder::ReadGridGameSetting(const nlohmann::json& settings) {
    const nlohmann::json& a = Asset(settings, "GridGameSetting");
    GridGameSetting s;
    s.MinItemSpacing = Number(a, "_minItemSpacing", s.MinItemSpacing);
    s.MinRowSpacing = Number(a, "_minRowSpacing", s.MinRowSpacing);
    s.MaxItemSpacing = Number(a, "_maxItemSpacing", s.MaxItemSpacing);
    s.MaxRowSpacing = Number(a, "_maxRowSpacing", s.MaxRowSpacing);
    s.Scaleminus = Number(a, "_scaleminus", s.Scaleminus);
    s.AngleOffsetRandom = Number(a, "_angleOffsetRandom", s.AngleOffsetRandom);
    s.DivideNumberForRandomOffset = Number(a, "_divideNumberForRandomOffset", s.DivideNumberForRandomOffset);
    // This key and "speed" have no leading underscore, unlike their neighbours. Keys must match
    // the settings file letter for letter.
    s.ScaleOffsetValue = Number(a, "scaleOffsetValue", s.ScaleOffsetValue);
    s.Speed = Number(a, "speed", s.Speed);
    s.TimeComeBack = Number(a, "_timeComeBack", s.TimeComeBack);
    return s;
}

AnswerAreaSetting GameplayViewBuilder::ReadAnswerAreaSetting(const nlohmann::json& settings) {
    const nlohmann::json& a = Asset(settings, "AnswerAreaSetting");
    AnswerAreaSetting s;
    // The key's spelling belongs to the file format, so correcting it only here would silently
    // bring the default back.
    s.HeigthTakenByTuile = Number(a, "_HeigthTakenByTuile", s.HeigthTakenByTuile);
    s.TimeToCome = Number(a, "_TimeToCome", s.TimeToCome);
    s.CorectAnswerColor = Colour(a, "_CorectAnswerColor", s.CorectAnswerColor);
    s.BadAnswerColor = Colour(a, "_BadAnswerColor", s.BadAnswerColor);
    return s;
}

GamePlayControllerSetting GameplayViewBuilder::ReadGamePlayControllerSetting(const nlohmann::json& settings) {
    const nlohmann::json& a = Asset(settings, "GamePlayControllerSetting");
    GamePlayControllerSetting s;
    s.NumberOfVibration = Integer(a, "_NumberOfVibration", s.NumberOfVibration);
    s.TimbeByVibration = Number(a, "_TimbeByVibration", s.TimbeByVibration);
    s.TargetAngle = Number(a, "_TargetAngle", s.TargetAngle);
    s.TImeTravel = Number(a, "_TImeTravel", s.TImeTravel);
    s.TimeFade = Number(a, "_TimeFade", s.TimeFade);
    s.BodyType = BodyType(a, s.BodyType);
    // The material is an object nested inside the section, so Asset is applied a second time; if
    // it is missing, friction and bounciness keep their defaults.
    const nlohmann::json& material = Asset(a, "_PhysicsMaterial");
    s.PhysicsMaterial.friction = Number(material, "friction", s.PhysicsMaterial.friction);
    s.PhysicsMaterial.bounciness = Number(material, "bounciness", s.PhysicsMaterial.bounciness);
    s.Gravity = Number(a, "_Gravity", s.Gravity);
    // The key and the field have different names here, so a search for one does not find the
    // other.
    s.MultSizeCollBy = Number(a, "_MultSizeBy", s.MultSizeCollBy);
    return s;
}

// Build does not read this section; a caller that needs the solo values has to call this itself.
// All of them are whole numbers, read through Integer.
SoloModeSetting GameplayViewBuilder::ReadSoloModeSetting(const nlohmann::json& settings) {
    const nlohmann::json& a = Asset(settings, "SoloModeSetting");
    SoloModeSetting s;
    s.IndexLevelIndicePiece = Integer(a, "_IndexLevelIndicePiece", s.IndexLevelIndicePiece);
    s.IndexLevelIndiceVideo = Integer(a, "_IndexLevelIndiceVideo", s.IndexLevelIndiceVideo);
    s.IndexLevelLoupe = Integer(a, "_IndexLevelLoupe", s.IndexLevelLoupe);
    s.IndexLevelTrash = Integer(a, "_IndexLevelTrash", s.IndexLevelTrash);
    s.IndexLevelLife = Integer(a, "_IndexLevelLife", s.IndexLevelLife);
    s.MaxVideoIndice = Integer(a, "_MaxVideoIndice", s.MaxVideoIndice);
    return s;
}

// [SECTION] Templates

GameObject* GameplayViewBuilder::MakeTuile(GameObject* parent) {
    // The children are created from back to front: shadow, face, gloss, label. Only the label
    // takes part in the layout, so the tile's width comes from the text plus the padding.
    GameObject* root = parent->CreateChild("Tuile");
    root->Transform().SetSize(Look::TileHeight, Look::TileHeight);
    auto* group = root->AddComponent<engine::CanvasGroup>();
    auto* layout = root->AddComponent<engine::HorizontalLayoutGroup>();
    layout->padding = {Look::TilePadding, Look::TilePadding, 0, 0};
    layout->childAlignment = engine::LayoutAlignment::MiddleCenter;
    // Only the width is fitted; the height stays at the 148 set above.
    root->AddComponent<engine::ContentSizeFitter>()->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    // Short pieces stay square rather than thin.
    root->AddComponent<engine::LayoutElement>()->minWidth = Look::TileHeight;

    engine::Image* shadow = Shape(root, "Shadow", Look::TileShadow, Look::TileRadius);
    // Opposite bottom and top insets of -14 and 14 shift the shadow down without changing its
    // height, so a strip of 14 shows under the face.
    shadow->gameObject()->Transform().Stretch(0, -Look::TileShadowDrop, 0, Look::TileShadowDrop);
    // Shadow and gloss ignore touches, so the strip below the face does not count as part of the
    // tile.
    shadow->raycastTarget = false;
    engine::Image* face = Shape(root, "Face", Look::TileDefault, Look::TileRadius);
    engine::Image* gloss = Shape(root, "Gloss", Look::TileGloss, Look::TileRadius - 8);
    // The bottom inset is 148 × 0.52, about 77, and the top one 8, so the gloss is a band about 63
    // high in the upper half.
    gloss->gameObject()->Transform().Stretch(10, Look::TileHeight * 0.52f, 10, 8);
    gloss->raycastTarget = false;

    GameObject* label = UiKit::Box(root, "Label", {Look::TileHeight, Look::TileHeight});
    engine::Text* text = UiKit::Label(label, "", Look::TileFontSize, Style::TextLight);
    text->fitWidth = true;

    auto* vibrate = root->AddComponent<Vibrate>();
    // Added disabled, so a new tile stays still until something enables the component.
    vibrate->SetEnabled(false);
    auto* tuile = root->AddComponent<Tuile>();
    // The face is listed as a background and the shadow is handed over separately. The gloss goes
    // to neither field, so a recoloured face keeps the same translucent shine.
    tuile->_backgrounds = {face};
    tuile->_BackgroundShadow = shadow->gameObject();
    tuile->_text = text;
    tuile->_opacityGroup = group;
    tuile->_virbrate = vibrate;
    return root;
}

// Starts as faint white at 20 percent. LerpColor sits on the same object as the image, so both are
// found together on the dot.
GameObject* GameplayViewBuilder::MakeDot(GameObject* parent) {
    GameObject* dot = UiKit::Box(parent, "Dot", {Look::DotSize, Look::DotSize});
    UiKit::Panel(dot, Color::White().WithAlpha(0.2f), Look::DotSize / 2, false)->raycastTarget = false;
    dot->AddComponent<LerpColor>();
    return dot;
}

// Each word pairs a light fill with a darker outline, and neighbouring entries tilt in opposite
// directions. The list is returned by value, so the game view and the gift popup each hold their
// own.
ListImage GameplayViewBuilder::PraiseWords() {
    const Color sun{1.0f, 0.82f, 0.22f};
    const Color ember{0.80f, 0.26f, 0.05f};
    const Color mint{0.55f, 0.95f, 0.64f};
    const Color forest{0.06f, 0.40f, 0.22f};
    const Color rose{1.0f, 0.56f, 0.71f};
    const Color plum{0.55f, 0.09f, 0.33f};
    const Color sky{0.49f, 0.83f, 0.99f};
    const Color navy{0.12f, 0.23f, 0.54f};
    const Color white = Color::White();
    const Color violet{0.45f, 0.20f, 0.85f};
    ListImage list;
    list._SuperlatifsEN = {Praise("SUPER!", sun, ember, -6),     Praise("GREAT!", mint, forest, 6),
                           Praise("AWESOME!", rose, plum, -5),   Praise("BRAVO!", sky, navy, 6),
                           Praise("WOW!", white, violet, -6),    Praise("PERFECT!", sun, ember, 5),
                           Praise("AMAZING!", mint, forest, -6), Praise("EXCELLENT!", rose, plum, 4)};
    list._SuperlatifsFR = {Praise("SUPER !", sun, ember, -6),      Praise("BRAVO !", sky, navy, 6),
                           Praise("GÉNIAL !", mint, forest, -5),   Praise("TOP !", white, violet, 6),
                           Praise("PARFAIT !", rose, plum, -6),    Praise("EXCELLENT !", sun, ember, 4),
                           Praise("FORMIDABLE !", sky, navy, -4),  Praise("MAGNIFIQUE !", mint, forest, 5)};
    return list;
}

// [SECTION] View

GamePlayController* GameplayViewBuilder::Build(GameObject* canvas, const GameplayBuildRefs& refs) {
    engine::Scene* scene = canvas->scene();
    scene->BeginBuild();
    // Settings handed in by the caller save reading the file again. Either way this is a local
    // copy that lasts through the whole build, which the references returned by Asset depend on.
    const nlohmann::json settings = refs.gameSettings ? *refs.gameSettings : ReadGameSettings();

    GameObject* holder = UiKit::Stretched(canvas, "GamePlay");
    // The components sit on the holder and the widgets under the inner view, so hiding the view
    // does not deactivate the objects that run the game.
    auto* tiles = holder->AddComponent<TuileManager>();
    tiles->_FakeTileFiles = DecoyFiles();
    auto* grid = holder->AddComponent<GridGame>();
    grid->_Setting = ReadGridGameSetting(settings);
    auto* row = holder->AddComponent<AnswerArea>();
    row->_Setting = ReadAnswerAreaSetting(settings);
    auto* game = holder->AddComponent<GamePlayController>();
    game->_Settings = ReadGamePlayControllerSetting(settings);
    game->_UsefulImageList = PraiseWords();

    GameObject* view = UiKit::Stretched(holder, "GamePlayView");
    game->_View = view;
    game->_ViewGroup = view->AddComponent<engine::CanvasGroup>();
    BuildBackground(view, *game);
    GameObject* topBar = BuildTopBar(view, *game);
    BuildHeader(view, *game);
    BuildJokers(view, *game);
    // Built after the jokers, so tiles in the grid area lie over them, and before the popup, which
    // covers both.
    GameObject* gridArea = BuildGrid(view, *grid, *tiles);
    BuildAnswerRow(view, *row);
    game->_PopupGameOver = BuildGameOverPopup(view);
    // The bar was created before the popup and would lie under its backdrop; moving it to the end
    // keeps the way home within reach.
    topBar->SetAsLastSibling();
    // Without a pool manager the view is still built, but no tile pool is set up for it.
    if (refs.pools) WirePool(*refs.pools, gridArea);
    // Only the inner view is hidden; the holder with the controller stays active.
    view->SetActive(false);
    scene->EndBuild();
    return game;
}

}  // namespace zorvic
