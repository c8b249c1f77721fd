/*
 * Builds the gift popup inside the popup manager's layer: a card with headings, a shelf closed in
 * by colliders, a row of gift boxes and the buttons below. BuildDailyRewardPopup creates the tree
 * around one DailyReward component, and BuildSlot appends the parts of each slot to that
 * component's lists. The finished root is left inactive and handed to the manager together with a
 * callback that activates the popup.
 */
#include "game/scene/DailyRewardViewBuilder.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/CanvasGroup.h"
#include "game/presentation/PopupManager.h"
#include "game/rewards/DailyReward.h"
#include "game/rewards/GiftToOpen.h"
#include "game/rewards/RewardsPickUp.h"
#include "game/scene/GameplayViewBuilder.h"
#include "game/scene/GiftBoxLook.h"
#include "game/scene/Style.h"
#include "game/scene/UiKit.h"
#include "game/common/LocalizationManager.h"

namespace zorvic {
namespace {

using engine::CanvasGroup;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace Look {
constexpr Vec2 CardSize{960, 1280};
constexpr float CardY = -50;
constexpr float RowY = 0;
constexpr float SlotWidth = 220;
constexpr Vec2 BoxSize{190, 200};
constexpr Vec2 TileSize{150, 150};
// The 150-high reward tile centred here spans 105 to 255, so it starts 5 above the top of its
// 200-high box.
constexpr float RewardY = 180;
constexpr float LabelY = -190;
// The shelf is 30 high, so its top edge lies at -96, just above the box bottoms at -100.
constexpr float FloorY = -111;
constexpr Color Shelf{0.91f, 0.92f, 0.96f, 1};
constexpr float LidGravityScale = 2.5f;
constexpr float LidForce = 60000;
constexpr Vec2 LidDirection{0.3f, 1};
constexpr Color PieceTile{1.0f, 0.72f, 0.10f, 1};
constexpr Color IndiceTile{0.20f, 0.55f, 0.98f, 1};
constexpr Color TrashTile{0.93f, 0.27f, 0.33f, 1};
constexpr Color LifeTile{0.90f, 0.22f, 0.55f, 1};
}  // namespace Look

// Gives plain text in the language of the moment, whereas LabelKey is handed the key itself.
std::string Tr(const std::string& path) { return LocalizationManager::GetString(path); }

// The glyph is a child of the returned tile, so hiding the tile hides both. The four icons made
// for a slot share one position and all start active.
GameObject* RewardIcon(GameObject* parent, const std::string& name, Color tile, const std::string& glyph) {
    GameObject* face = UiKit::Box(parent, name, Look::TileSize);
    UiKit::Panel(face, tile, 38);
    UiKit::Icon(UiKit::Stretched(face, "Glyph"), glyph, 84, Style::TextLight);
    return face;
}

// One slot of the row: the box, the reward inside it, its amount label under it.
void BuildSlot(GameObject* row, int i, DailyReward& popup) {
    // The 1.5 centres exactly four slots: x is -330, -110, 110 and 330 for i from 0 to 3. Another
    // slot count in the caller's loop needs another offset.
    const float x = (i - 1.5f) * Look::SlotWidth;
    GameObject* slot = UiKit::Box(row, "Slot" + std::to_string(i), {Look::SlotWidth, 420}, {x, 0});

    // With fewer looks than slots the looks repeat from the first. The list must not be empty,
    // since the modulo would divide by zero.
    const Gift look = GiftBoxLook::Looks()[static_cast<size_t>(i) % GiftBoxLook::Looks().size()];
    GameObject* holder = UiKit::Box(slot, "Gift", Look::BoxSize, {0, 0});
    holder->AddComponent<CanvasGroup>();
    GiftBoxLook box = GiftBoxLook::Build(holder, "Box", Look::BoxSize, {0, 0}, look);
    auto* button = holder->AddComponent<engine::Button>();
    // The button sits on the holder, but the image it targets belongs to the box root built inside
    // it.
    button->targetGraphic = box.root->GetComponent<engine::Image>();
    auto* lidCollider = box.lid->AddComponent<engine::BoxCollider2D>();
    lidCollider->size = box.lid->Transform().sizeDelta;
    auto* lidBody = box.lid->AddComponent<engine::Rigidbody2D>();
    // A static body ignores gravity and forces, so the lid rests on its box and the gravity scale
    // below matters only once the body type changes.
    lidBody->SetBodyType(engine::RigidbodyType2D::Static);
    lidBody->SetGravityScale(Look::LidGravityScale);
    auto* gift = holder->AddComponent<GiftToOpen>();
    gift->_box = box.root;
    gift->_lid = box.lid;

    // Just above its box, where the lid was; never in the way of a tap on the box.
    GameObject* pickupGo = UiKit::Box(slot, "Reward", Look::TileSize, {0, Look::RewardY});
    pickupGo->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    auto* pickup = pickupGo->AddComponent<RewardsPickUp>();
    pickup->_piece = RewardIcon(pickupGo, "Piece", Look::PieceTile, "database");
    pickup->_indice = RewardIcon(pickupGo, "Indice", Look::IndiceTile, "lightbulb-o");
    pickup->_trash = RewardIcon(pickupGo, "Trash", Look::TrashTile, "trash");
    pickup->_life = RewardIcon(pickupGo, "Life", Look::LifeTile, "heart");

    // The dark pill and its text both sit under the child that carries the group, so one alpha
    // fades the whole amount while the anchor keeps the place.
    GameObject* anchor = UiKit::Box(slot, "LabelAnchor", {170, 70}, {0, Look::LabelY});
    GameObject* label = UiKit::Stretched(anchor, "Quantity");
    auto* labelGroup = label->AddComponent<CanvasGroup>();
    labelGroup->blocksRaycasts = false;
    UiKit::Panel(label, Style::TextDark, 35, false);
    pickup->_quantityText = UiKit::Label(UiKit::Stretched(label, "Text"), "", 44, Style::TextLight);

    // The three lists grow together, once per slot, so the same index means the same slot in each
    // of them.
    popup._gifts.push_back(gift);
    popup._rewards.push_back(pickup);
    popup._quantityViews.push_back(labelGroup);
}

}  // namespace

void BuildDailyRewardPopup(PopupManager& popups) {
    GameObject* layer = popups._popup;
    // Without a layer nothing is built, and the manager's root and callback fields stay as they
    // were.
    if (!layer) return;
    engine::Scene* scene = layer->scene();
    // The only early return comes before this call. One added further down would have to call
    // EndBuild first.
    scene->BeginBuild();
    GameObject* root = UiKit::Stretched(layer, "DailyReward");
    GameObject* card = UiKit::Box(root, "Card", Look::CardSize, {0, Look::CardY});
    engine::Image* panel = UiKit::Panel(card, Style::Surface, Style::CardRadius);
    panel->shadowOffset = {0, -14};
    panel->shadowBlur = 36;
    auto* popup = root->AddComponent<DailyReward>();
    popup->_UsefulImageList = GameplayViewBuilder::PraiseWords();

    // Positions count from the card's centre, so top is 640 and the title lands at 430.
    const float top = Look::CardSize.y / 2;
    UiKit::Icon(UiKit::Box(card, "Icon", {150, 130}, {0, top - 95}), "gift", 110, Look::PieceTile);
    popup->_title = UiKit::LabelKey(UiKit::Box(card, "Title", {760, 110}, {0, top - 210}), "daily-reward.title",
                                    Style::TitleSize, Style::TextDark);
    popup->_title->autoSize = true;
    // The praise shares the title's centre and starts empty, so the two overlap if both have
    // visible text.
    popup->_labelSuperlatif = UiKit::Label(UiKit::Box(card, "Praise", {820, 150}, {0, top - 210}), "", 104,
                                           Style::TextLight);
    popup->_labelSuperlatif->outlineWidth = 8;
    popup->_textEmpty = UiKit::LabelKey(UiKit::Box(card, "Pick", {820, 80}, {0, top - 320}), "daily-reward.pick",
                                        Style::BodySize, Style::Muted);
    popup->_descriptionText = UiKit::LabelKey(UiKit::Box(card, "Description", {840, 120}, {0, top - 325}),
                                              "daily-reward.description", Style::BodySize, Style::Muted);
    popup->_descriptionText->wrap = true;

    // The shelf the boxes stand on and the knocked-off lids land on.
    GameObject* floor = UiKit::Box(card, "Floor", {Look::CardSize.x - 80, 30}, {0, Look::FloorY});
    UiKit::Panel(floor, Look::Shelf, 15, false);
    floor->AddComponent<engine::BoxCollider2D>();
    // Invisible sides keep a lid knocked off an end box on the shelf.
    for (const float side : {-1.0f, 1.0f}) {
        // Each wall is 40 wide and centred at 460 from the middle, so its inner face is at 440,
        // exactly where the 880-wide shelf ends. It rises from the shelf's centre line past the
        // top of the card.
        GameObject* wall = UiKit::Box(card, side < 0 ? "WallLeft" : "WallRight", {40, 900},
                                      {side * (Look::CardSize.x / 2 - 20), Look::FloorY + 450});
        wall->AddComponent<engine::BoxCollider2D>();
    }
    GameObject* row = UiKit::Box(card, "Gifts", {Look::CardSize.x, 420}, {0, Look::RowY});
    for (int i = 0; i < 4; ++i) BuildSlot(row, i, *popup);
    popup->_Force = Look::LidForce;
    popup->_Direction = Look::LidDirection;

    GameObject* buttons = UiKit::Box(card, "Buttons", {Look::CardSize.x, 330}, {0, -top + 190});
    popup->_buttonsView = buttons->AddComponent<CanvasGroup>();
    popup->_VideoCaptionPrefix = "<sprite=\"play-circle\" index=0>  ";
    popup->_bonusVideoButton = UiKit::MakeButton(buttons, "VideoButton",
                                                 popup->_VideoCaptionPrefix + Tr("daily-reward.watch"), {640, 150},
                                                 {0, 60}, Style::Success);
    // MakeButton returns only the button, so its caption is looked up among the children.
    popup->_videoCaption = popup->_bonusVideoButton->gameObject()->GetComponentInChildren<engine::Text>(true);
    popup->_noButton = UiKit::MakeButton(buttons, "NoButton", Tr("common.no-thanks"), {460, 110}, {0, -95},
                                         {0.92f, 0.93f, 0.96f, 1}, Style::TextDark);
    engine::Button* close = UiKit::MakeButton(card, "CloseButton", "<sprite=\"times\" index=0>", {110, 110}, {0, 0},
                                              {0.92f, 0.93f, 0.96f, 1}, Style::TextDark);
    UiKit::Anchor(close->gameObject(), {1, 1}, {-30, -30});
    popup->_closeButton = close;

    root->SetActive(false);
    popups._dailyReward = root;
    // The callback holds a plain pointer to the popup, so it must not be called once the popup is
    // destroyed.
    popups._dailyRewardActivate = [popup](bool isDaily) { popup->Activate(isDaily); };
    scene->EndBuild();
}

}  // namespace zorvic
