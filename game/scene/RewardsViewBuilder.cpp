/*
 * Assembles the bonus-video gift popup, its introduction, the counters overlay and the countdown
 * pill out of UiKit pieces, and stores pointers to their parts in the components that drive them.
 * Build draws into the popups' layer and fills the manager's slots _bonusVideo, _bonusVideoIntro
 * and _popupUtils. Reward bundles come from the settings JSON, where missing or malformed data
 * shrinks to an empty list or to zero amounts instead of stopping the build. BuildCountDown stands
 * apart: it draws under a parent of the caller's choice and hands the component back.
 */
#include "game/scene/RewardsViewBuilder.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "game/presentation/PopupManager.h"
#include "game/presentation/PopupUtils.h"
#include "game/presentation/Vibrate.h"
#include "game/rewards/BonusVideo.h"
#include "game/rewards/CoundDownUI.h"
#include "game/rewards/StockCounter.h"
#include "game/scene/GameplayViewBuilder.h"
#include "game/scene/GiftBoxLook.h"
#include "game/scene/Style.h"
#include "game/scene/UiKit.h"
#include "game/common/LocalizationManager.h"
#include "game/store/StoreButton.h"

namespace zorvic {
namespace {

using engine::CanvasGroup;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The authored look and feel of the reward popups.
namespace Look {
constexpr Vec2 CardSize{900, 1240};
constexpr Vec2 BoxSize{300, 230};
constexpr Vec2 LidSize{350, 90};
constexpr float LidOverlap = 10;
constexpr Vec2 BoxPosition{0, 60};
constexpr Color Ribbon{1.0f, 0.84f, 0.25f, 1};
constexpr Vec2 SlotSize{190, 230};
// Four slots of 190 and three gaps of 24 take 832 units, which fits the 860-wide row in
// BuildContent.
constexpr float SlotSpacing = 24;
constexpr Color PieceTile{1.0f, 0.72f, 0.10f, 1};
constexpr Color IndiceTile{0.20f, 0.55f, 0.98f, 1};
constexpr Color TrashTile{0.93f, 0.27f, 0.33f, 1};
constexpr Color LifeTile{0.90f, 0.22f, 0.55f, 1};
constexpr Color CounterFill{0.05f, 0.06f, 0.14f, 0.75f};
// Lid push: with this gravity scale it rises about 250 units in half a second.
constexpr float LidGravityScale = 2.5f;
constexpr float LidForce = 66000;
constexpr Vec2 LidDirection{0.35f, 1};
constexpr float IconBeatScale = 0.25f;
}  // namespace Look

std::string Tr(const std::string& path) { return LocalizationManager::GetString(path); }

// BuildGift reads element 0 of this list, so it must hold at least one look.
std::vector<Gift> GiftLooks() { return GiftBoxLook::Looks(); }

// A card over the dimmed layer, hidden until its popup opens.
GameObject* PopupCard(GameObject* layer, const std::string& name, Vec2 size) {
    // The root is what gets hidden, not the card, so the whole popup goes at once. Builders
    // receive the card and reach the root as card->Parent(), which is what they store in the
    // manager.
    GameObject* root = UiKit::Stretched(layer, name);
    GameObject* card = UiKit::Box(root, "Card", size);
    engine::Image* panel = UiKit::Panel(card, Style::Surface, Style::CardRadius);
    panel->shadowOffset = {0, -14};
    panel->shadowBlur = 36;
    root->SetActive(false);
    return card;
}

engine::Button* CloseButton(GameObject* card) {
    engine::Button* close = UiKit::MakeButton(card, "CloseButton", "<sprite=\"times\" index=0>", {110, 110}, {0, 0},
                                              {0.92f, 0.93f, 0.96f, 1}, Style::TextDark);
    UiKit::Anchor(close->gameObject(), {1, 1}, {-30, -30});
    return close;
}

// [SECTION] Bonus-video gift

void BuildGift(GameObject* card, BonusVideo& bonus) {
    GameObject* box = UiKit::Box(card, "Box", Look::BoxSize, Look::BoxPosition);
    bonus._Box = UiKit::Panel(box, GiftLooks()[0].Body(), 24);
    UiKit::Panel(UiKit::Box(box, "Ribbon", {60, Look::BoxSize.y}), Look::Ribbon, 0, false);
    auto* shake = box->AddComponent<Vibrate>();
    shake->_timeForOneVibration = 0.07f;
    shake->_angle = 7;
    shake->_howManyVibration = 5;
    // Left disabled so the box does not start shaking by itself; BonusVideo gets the pointer to
    // switch it on.
    shake->SetEnabled(false);
    bonus._Vibrate = shake;

    // The lid's pivot is the box's centre, so "back on the box" is one position.
    GameObject* lid = UiKit::Box(box, "Lid", Look::LidSize);
    // Distance from the box's centre to the lid's lower edge: 230 / 2 - 10 = 105. Divided by the
    // lid's height of 90, it gives a pivot y of about -1.17, a point below the lid itself. A
    // change to either size moves the pivot along with it.
    const float lidBottom = Look::BoxSize.y / 2 - Look::LidOverlap;
    lid->Transform().pivot = {0.5f, -lidBottom / Look::LidSize.y};
    bonus._Lid = UiKit::Panel(lid, GiftLooks()[0].Lid(), 20);
    GameObject* band = UiKit::Box(lid, "Ribbon", {64, Look::LidSize.y});
    // Pivot and anchors both sit on the lid's lower edge, so the band grows upwards from there.
    // The bow loops are children of the band and travel with the lid.
    band->Transform().pivot = {0.5f, 0};
    band->Transform().anchorMin = band->Transform().anchorMax = {0.5f, 0};
    UiKit::Panel(band, Look::Ribbon, 0, false);
    // One pass per side: -1 puts a loop at x = -38 and 1 puts one at x = 38. The 45 degree turn
    // stands each rounded square on its corner.
    for (float side : {-1.0f, 1.0f}) {
        GameObject* loop = UiKit::Box(band, side < 0 ? "BowLeft" : "BowRight", {70, 70}, {side * 38, 100});
        loop->Transform().SetLocalEulerAngles({0, 0, 45});
        UiKit::Panel(loop, Look::Ribbon, 18, false);
    }
    auto* body = lid->AddComponent<engine::Rigidbody2D>();
    // A static body ignores gravity and forces, which keeps the lid on the box. It has to become
    // dynamic before a push with _Force can move it.
    body->SetBodyType(engine::RigidbodyType2D::Static);
    body->SetGravityScale(Look::LidGravityScale);
    bonus._LidRb = body;
    bonus._Force = Look::LidForce;
    bonus._Direction = Look::LidDirection;
    // The colours set above are only those of the first look; the whole list goes along so that
    // another one can be applied later.
    bonus._Gifts = GiftLooks();
}

// One reward of the bundle: a slot of the row (the icon) holding the block that flies.
CanvasGroup* RewardSlot(GameObject* row, const std::string& name, Color tile, const std::string& glyph,
                        GameObject*& icon, engine::Text*& count) {
    // The row's layout group positions the icon, its direct child. The block inside is not laid
    // out by the row, so it can move without shifting the neighbouring slots. The icon and the
    // amount text go back through the reference parameters, the block's group as the result.
    icon = UiKit::Box(row, name, Look::SlotSize);
    GameObject* block = UiKit::Stretched(icon, "Block");
    auto* group = block->AddComponent<CanvasGroup>();
    GameObject* face = UiKit::Box(block, "Tile", {170, 170}, {0, 25});
    UiKit::Panel(face, tile, 40);
    UiKit::Icon(UiKit::Stretched(face, "Glyph"), glyph, 92, Style::TextLight);
    GameObject* badge = UiKit::Box(block, "Amount", {130, 64}, {0, -78});
    UiKit::Panel(badge, Style::TextDark, 32, false);
    count = UiKit::Label(UiKit::Stretched(badge, "Text"), "0", 40, Style::TextLight);
    return group;
}

void BuildContent(GameObject* card, BonusVideo& bonus) {
    // Its centre lies 330 below the card's centre, so the row at 130 ends up at -200 and the
    // button at -140 ends up at -470 in card terms.
    GameObject* content = UiKit::Box(card, "Content", {Look::CardSize.x, 620}, {0, -330});
    bonus._ContentView = content->AddComponent<CanvasGroup>();
    GameObject* row = UiKit::Box(content, "Rewards", {860, Look::SlotSize.y}, {0, 130});
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = Look::SlotSpacing;
    layout->childAlignment = engine::LayoutAlignment::MiddleCenter;
    // Here only the icon and the amount text are kept; the other three slots also store their
    // CanvasGroup in a view field.
    RewardSlot(row, "Piece", Look::PieceTile, "database", bonus._Piece, bonus._PieceCount);
    bonus._IndiceView = RewardSlot(row, "Indice", Look::IndiceTile, "lightbulb-o", bonus._Indice, bonus._IndiceCount);
    bonus._TrashView = RewardSlot(row, "Trash", Look::TrashTile, "trash", bonus._Trash, bonus._TrashCount);
    bonus._LifeView = RewardSlot(row, "Life", Look::LifeTile, "heart", bonus._Life, bonus._LifeCount);
    bonus._ReceiveButton =
        UiKit::MakeButton(content, "ReceiveButton", Tr("bonus-video.receive"), {560, 150}, {0, -140}, Style::Success);
}

void BuildBonusVideo(GameObject* layer, PopupManager& popups, const nlohmann::json& settings) {
    GameObject* card = PopupCard(layer, "BonusVideo", Look::CardSize);
    // Added to the root, which PopupCard has already deactivated, so the fields below are filled
    // before the popup is first shown.
    auto* bonus = card->Parent()->AddComponent<BonusVideo>();
    bonus->_RewardBonusVideoChoices = RewardsViewBuilder::ReadRewardBonusVideoChoices(settings);
    bonus->_UsefulImageList = GameplayViewBuilder::PraiseWords();
    // Half the card's height, 620, turns distances from the top edge into offsets from the centre:
    // the title sits at y = 480 and the subtitle at 370.
    const float top = Look::CardSize.y / 2;
    bonus->_Title = UiKit::Label(UiKit::Box(card, "Title", {820, 170}, {0, top - 140}), "", 112, Style::TextLight);
    bonus->_Title->outlineWidth = 8;
    UiKit::LabelKey(UiKit::Box(card, "Subtitle", {800, 70}, {0, top - 250}), "bonus-video.title", Style::BodySize,
                    Style::Muted);
    BuildGift(card, *bonus);
    BuildContent(card, *bonus);
    bonus->_ScaleTOHave = Look::IconBeatScale;
    bonus->_CloseButton = CloseButton(card);
    popups._bonusVideo = card->Parent();
}

// [SECTION] Introduction and counters

void BuildIntro(GameObject* layer, PopupManager& popups) {
    GameObject* card = PopupCard(layer, "BonusVideoIntro", {860, 760});
    UiKit::Icon(UiKit::Box(card, "Gift", {260, 260}, {0, 180}), "gift", 220, Look::PieceTile);
    auto* text = UiKit::LabelKey(UiKit::Box(card, "Message", {760, 170}, {0, -50}), "bonus-video.intro",
                                 Style::HeadingSize, Style::TextDark);
    text->wrap = true;
    engine::Button* ok = UiKit::MakeButton(card, "OkButton", Tr("common.ok"), {460, 140}, {0, -260}, Style::Success);
    // Finds the manager at tap time instead of capturing a reference, and does nothing when there
    // is no instance.
    ok->onClick += [] {
        if (PopupManager* p = PopupManager::Instance()) p->Close();
    };
    popups._bonusVideoIntro = card->Parent();
}

GameObject* Counter(GameObject* overlay, const std::string& name, Vec2 size, Vec2 fromTop) {
    GameObject* pill = UiKit::Box(overlay, name, size);
    engine::RectTransform& t = pill->Transform();
    // With both anchors at the top centre, fromTop is an offset from the layer's upper edge, so a
    // negative y moves the pill down.
    t.anchorMin = t.anchorMax = {0.5f, 1};
    t.anchoredPosition = fromTop;
    // A radius of half the height gives fully round ends. Without a raycast target the pill lets
    // taps through to whatever lies under it.
    UiKit::Panel(pill, Look::CounterFill, size.y / 2, false)->raycastTarget = false;
    return pill;
}

// Makes a Counter pill that shows the stock of one bonus and returns its object through slot, so
// the caller can fill a PopupUtils field directly.
void StockPill(GameObject* overlay, const std::string& name, float x, BonusEnum bonus, const std::string& glyph,
               GameObject*& slot) {
    slot = Counter(overlay, name, {230, 96}, {x, -250});
    auto* counter = slot->AddComponent<StockCounter>();
    counter->_Bonus = bonus;
    counter->_Prefix = "<sprite=\"" + glyph + "\" index=0>  ";
    counter->_Text = UiKit::Label(UiKit::Stretched(slot, "Value"), "", Style::BodySize, Style::TextLight);
}

void BuildCounters(GameObject* layer, PopupManager& popups) {
    GameObject* overlay = UiKit::Stretched(layer, "Counters");
    auto* utils = overlay->AddComponent<PopupUtils>();
    // Where the coin flight lands: the wallet's counter of the views.
    utils->_boutique = Counter(overlay, "Coins", {300, 100}, {0, -Style::Margin - 15});
    // The pivot on the upper edge makes the offset measure to the top of the pill, not to its
    // centre.
    utils->_boutique->Transform().pivot = {0.5f, 1};
    auto* coins = utils->_boutique->AddComponent<StoreButton>();
    coins->_Text = UiKit::Label(UiKit::Stretched(utils->_boutique, "Value"), "", Style::BodySize, Style::Coin);
    // Centres 260 apart with pills 230 wide leave 30 units between neighbours.
    StockPill(overlay, "Indices", -260, BonusEnum::Indice, "lightbulb-o", utils->_indices);
    StockPill(overlay, "Thrash", 0, BonusEnum::Trash, "trash", utils->_thrash);
    StockPill(overlay, "Life", 260, BonusEnum::Life, "heart", utils->_life);
    // Has to follow the four slot assignments; any earlier it would run while some of them are
    // still unset.
    utils->Reset();
    popups._popupUtils = utils;
}

// Reads one amount of a bundle. An absent member is a silent 0, while a negative, fractional or
// non-numeric one is a 0 with a warning, so -5 and 3.5 both give 0.
int Amount(const nlohmann::json& bundle, const char* member) {
    const auto it = bundle.find(member);
    if (it == bundle.end()) return 0;
    if (!it->is_number_integer() || it->get<long long>() < 0) {
        engine::Log::Warning(std::string("RewardBonusVideoChoices: ") + member + " is not a count, read as 0");
        return 0;
    }
    // The cap is applied in long long, before the narrowing to int, so a huge number cannot wrap
    // into a negative one: 2,500,000 becomes 1,000,000.
    return static_cast<int>(std::min<long long>(it->get<long long>(), 1'000'000));
}

}  // namespace

RewardBonusVideoChoices RewardsViewBuilder::ReadRewardBonusVideoChoices(const nlohmann::json& settings) {
    RewardBonusVideoChoices choices;
    const auto asset = settings.find("RewardBonusVideoChoices");
    // A missing or wrongly shaped asset gives an empty list, so users of the choices have to cope
    // with having no bundle.
    if (asset == settings.end() || !asset->is_object()) return choices;
    const auto list = asset->find("_RandomChoiceDatas");
    if (list == asset->end() || !list->is_array()) return choices;
    for (const nlohmann::json& bundle : *list) {
        if (!bundle.is_object()) continue;
        // The initialiser is positional, so its order must follow the fields of the struct. An
        // empty object still adds a bundle, with four zeros.
        choices._RandomChoiceDatas.push_back(
            {Amount(bundle, "_Piece"), Amount(bundle, "_Thrash"), Amount(bundle, "_Indice"), Amount(bundle, "_Vie")});
    }
    return choices;
}

CoundDownUI* RewardsViewBuilder::BuildCountDown(GameObject* parent, Vec2 size, Vec2 position) {
    GameObject* pill = UiKit::Box(parent, "CountDown", size, position);
    auto* countdown = pill->AddComponent<CoundDownUI>();
    countdown->_FadeGroup = pill->AddComponent<CanvasGroup>();
    countdown->_CountDownBackground = UiKit::Panel(pill, Style::Primary, size.y / 2);
    pill->AddComponent<engine::Button>()->targetGraphic = countdown->_CountDownBackground;

    // The inner sizes and offsets are fractions of the height, so the pill scales as one. At 600
    // by 150 the gift is 120 wide and centred at x = -217.5, and the number is 105 wide and
    // centred at x = 225.
    const float h = size.y;
    GameObject* gift = UiKit::Box(pill, "Gift", {h * 0.8f, h * 0.8f}, {-size.x / 2 + h * 0.55f, 0});
    UiKit::Icon(gift, "gift", h * 0.6f, Style::TextLight);
    countdown->_GiftVibrate = gift->AddComponent<Vibrate>();
    countdown->_GiftVibrate->SetEnabled(false);
    // The width leaves 1.05 heights free at each end. The gift takes up 0.95 of the left one and
    // the number 0.85 of the right one, so the caption touches neither.
    auto* caption = UiKit::LabelKey(UiKit::Box(pill, "Caption", {size.x - 2.1f * h, h * 0.5f}, {0, h * 0.14f}),
                                    "win.bonus", h * 0.26f, Style::TextLight);
    caption->autoSize = true;
    UiKit::Icon(UiKit::Box(pill, "Play", {h, h * 0.36f}, {0, -h * 0.2f}), "play-circle", h * 0.3f,
                {1, 1, 1, 0.85f});

    GameObject* number = UiKit::Box(pill, "Number", {h * 0.7f, h * 0.7f}, {size.x / 2 - h * 0.5f, 0});
    UiKit::Panel(number, Style::Surface, h * 0.35f, false);
    countdown->_CountDownText =
        UiKit::Label(UiKit::Stretched(number, "Value"), "", h * 0.42f, Style::TextDark);
    // Alpha 0 alone would leave an invisible button that still takes taps, so the other two flags
    // are cleared with it and have to be set again when the pill appears.
    countdown->_FadeGroup->alpha = 0;
    countdown->_FadeGroup->interactable = false;
    countdown->_FadeGroup->blocksRaycasts = false;
    return countdown;
}

void RewardsViewBuilder::Build(PopupManager& popups, const nlohmann::json& settings) {
    GameObject* layer = popups._popup;
    // Without a layer nothing is built and the manager's slots stay as they were.
    if (!layer) return;
    engine::Scene* scene = layer->scene();
    // SceneBuilder calls this between its own BeginBuild and EndBuild, so the pairs nest; this
    // function must have no return between them.
    scene->BeginBuild();
    BuildBonusVideo(layer, popups, settings);
    BuildIntro(layer, popups);
    // Last, so the counters draw over the popup that credits them.
    BuildCounters(layer, popups);
    scene->EndBuild();
}

}  // namespace zorvic
