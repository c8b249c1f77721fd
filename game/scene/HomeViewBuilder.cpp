/*
 * Builds the home screen, the board-game page and the notification toast from UiKit pieces, and
 * starts the builders of the other online views. Building is mostly wiring: each object made here
 * is stored in a field of the component that drives it, such as HomeManager or NotificationToast,
 * and the home and board-game roots also go into GameScene. HomeManager sits on a holder that
 * stays active while its view is hidden; the board-game page has no component of its own, so two
 * small tap handlers do its work. Both views end up hidden, so other code has to show them.
 */
#include "game/scene/HomeViewBuilder.h"

#include "engine/platform/Shell.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/home/CountDown.h"
#include "game/home/HomeManager.h"
#include "game/home/HomeSoloManager.h"
#include "game/online/AvatarPicture.h"
#include "game/online/CreateAccountView.h"
#include "game/online/HomeTournamentManager.h"
#include "game/online/TournamentPreviewManager.h"
#include "game/online/WinTournamentView.h"
#include "game/scene/WinTournamentViewBuilder.h"
#include "game/presentation/ButtonSetting.h"
#include "game/presentation/Vibrate.h"
#include "game/services/NotificationToast.h"
#include "engine/ui/CanvasGroup.h"
#include "game/scene/AccountViewBuilder.h"
#include "game/scene/GiftBoxLook.h"
#include "game/scene/TournamentHomeViewBuilder.h"
#include "game/scene/Style.h"
#include "game/scene/TournamentEntryViewBuilder.h"
#include "game/scene/UiKit.h"
#include "game/scene/ViewFrame.h"
#include "game/common/GameSettings.h"
#include "game/common/LocalizationManager.h"
#include "game/store/StoreButton.h"

namespace zorvic {
namespace {

using engine::Color;
using engine::Vec2;

// The text is looked up at the moment of the call. A label built from this string, for instance
// one joined with icon tags, keeps the wording it had when the view was built, whereas LabelKey is
// handed the key itself.
std::string Tr(const std::string& path) { return LocalizationManager::GetString(path); }

// A holder that stays active for the view's component, and the view root under it.
template <class T>
T* Holder(engine::GameObject* parent, const std::string& name) {
    engine::GameObject* h = UiKit::Stretched(parent, name);
    return h->AddComponent<T>();
}

engine::GameObject* CoinCounter(engine::GameObject* parent, Vec2 anchor, Vec2 offset) {
    auto* pill = UiKit::Box(parent, "Coins", {300, 100});
    UiKit::Anchor(pill, anchor, offset);
    // A radius of 50 is half the pill's height of 100, so its ends are full half circles; change
    // the two together.
    UiKit::Panel(pill, {0, 0, 0, 0.25f}, 50, false);
    auto* text = UiKit::Stretched(pill, "Value");
    auto* counter = pill->AddComponent<StoreButton>();
    counter->_Text = UiKit::Label(text, "", Style::BodySize, Style::Coin);
    return pill;
}

}  // namespace

namespace {

// The gift box of the home screen with its two extra gifts, its countdown
// pill and its shake.
void BuildGiftArea(engine::GameObject* body, HomeManager& home) {
    // At least three looks are needed: entry 0 dresses the front box, entries 1 and 2 the back
    // ones.
    const std::vector<Gift> looks = GiftBoxLook::Looks();
    auto* area = UiKit::Box(body, "GiftArea", {900, 420}, {0, 120});
    // Drawn first, so they sit behind the front box.
    const float sides[] = {-1, 1};
    for (int i = 0; i < 2; ++i) {
        // The sign in sides mirrors the pair: i = 0 gives x = -215 and a turn of +12 degrees, i =
        // 1 gives x = 215 and -12. A back box is 170 wide, so before the turn its inner edge lies
        // at 130, just under the front box, whose edge is at 135.
        auto* holder = UiKit::Box(area, i == 0 ? "GiftBackLeft" : "GiftBackRight", {170, 170}, {sides[i] * 215, 40});
        holder->Transform().SetLocalEulerAngles({0, 0, -sides[i] * 12});
        // The box is a child of the turned holder, so body, ribbon and lid tilt as one.
        GiftBoxLook::Build(holder, "Box", {170, 170}, {0, 0}, looks[static_cast<size_t>(i + 1)]);
        holder->SetActive(false);
        home._giftOnBack.push_back(holder);
    }
    auto* front = UiKit::Box(area, "GiftFront", {270, 270}, {0, 60});
    GiftBoxLook box = GiftBoxLook::Build(front, "Box", {270, 270}, {0, 0}, looks[0]);
    auto* button = front->AddComponent<engine::Button>();
    // The button sits on the front holder, but the picture belongs to the child box, so the
    // graphic it acts on has to be named here.
    button->targetGraphic = box.root->GetComponent<engine::Image>();
    auto* shake = front->AddComponent<Vibrate>();
    // The shake starts switched off and does nothing until other code enables the component.
    shake->SetEnabled(false);
    home._gifOnFront = front;

    // One line: clock, "Next gift in", the time. The time is the pill's
    // first text, the one the countdown finds and writes.
    auto* pill = UiKit::Box(area, "CountDown", {700, 96}, {0, -150});
    UiKit::Panel(pill, {0, 0, 0, 0.3f}, 48, false);
    auto* time = UiKit::Box(pill, "Time", {210, 90}, {210, 0});
    UiKit::Label(time, "00:00:00", Style::BodySize, Style::TextLight, true, engine::TextAlign::Right);
    // Keep the icon and caption below the time in this order, since a text created earlier would
    // become the pill's first one. Across the 700 wide pill the icon spans -340 to -270, the
    // caption -265 to 95 and the time 105 to 315, so widening one means moving its neighbours.
    auto* icon = UiKit::Box(pill, "Icon", {70, 70}, {-305, 0});
    UiKit::Icon(icon, "clock-o", 50, Style::Coin);
    auto* caption = UiKit::Box(pill, "Caption", {360, 70}, {-85, 0});
    UiKit::LabelKey(caption, "home.next-gift", Style::SmallSize, Style::Muted, false, engine::TextAlign::Left)
        ->autoSize = true;
    home._countDown = pill->AddComponent<CountDown>();
    pill->SetActive(false);

    // Takes the same place as the countdown pill, at y = -150. Both start hidden, and showing both
    // at once would draw one over the other.
    auto* ready = UiKit::Box(area, "GiftReady", {680, 96}, {0, -150});
    UiKit::Panel(ready, {1, 1, 1, 0.12f}, 48, false);
    auto* readyText = UiKit::Box(ready, "Text", {620, 90});
    UiKit::LabelKey(readyText, "home.gift-ready", Style::BodySize, Style::Coin)->autoSize = true;
    ready->SetActive(false);
    home._giftReady = ready;
}

}  // namespace

void BuildHomeView(engine::GameObject* views, GameScene& game) {
    auto* home = Holder<HomeManager>(views, "HomeHolder");
    ViewFrame f = ViewFrame::Make(home->gameObject(), "Home", "", Style::Background, false);
    // HomeManager and GameScene share this one root pointer. Hiding it leaves HomeManager's own
    // object active.
    home->_View = f.root;
    game.home = home;
    game.homeView = f.root;

    auto* logo = UiKit::Box(f.body, "Logo", {1000, 240}, {0, 600});
    auto* logoText = UiKit::Label(logo, "ZORVIC", 180, Style::Primary);
    logoText->outlineWidth = 6;
    logoText->outlineColor = {0.55f, 0.28f, 0, 1};
    auto* tagline = UiKit::Box(f.body, "Tagline", {1000, 80}, {0, 450});
    UiKit::Label(tagline, "<sprite=\"puzzle-piece\" index=0>  " + Tr("home.tagline") + "  <sprite=\"puzzle-piece\" index=0>",
                 Style::SmallSize, Style::Muted);

    BuildGiftArea(f.body, *home);

    // Only the button's object is handed to HomeManager; no tap action is attached here. The
    // column keeps gaps of 30: two buttons 170 high stand 200 apart, and the 130 high one below
    // them 180 apart (85 + 65 + 30).
    home->_soloMode = UiKit::MakeButton(f.body, "SoloButton", "<sprite=\"user\" index=0>  " + Tr("home.solo"),
                                        {720, 170}, {0, -230}, Style::Primary)
                          ->gameObject();
    home->_tournamentMode =
        UiKit::MakeButton(f.body, "TournamentButton", "<sprite=\"trophy\" index=0>  " + Tr("home.tournaments"),
                          {720, 170}, {0, -430}, Style::Secondary)
            ->gameObject();
    home->_boardGame =
        UiKit::MakeButton(f.body, "BoardGameButton", "<sprite=\"th\" index=0>  " + Tr("home.board-game"),
                          {620, 130}, {0, -610}, {1, 1, 1, 0.16f})
            ->gameObject();
    home->_SettingsButton =
        UiKit::MakeButton(f.root, "SettingsButton", "<sprite=\"cog\" index=0>", {130, 130}, {0, 0}, {1, 1, 1, 0.18f})
            ->gameObject();
    // The anchor (1, 1) is the top right corner, so both offsets are negative to move the button
    // inwards. The shop button uses the top left corner and therefore a positive x.
    UiKit::Anchor(home->_SettingsButton, {1, 1}, {-Style::Margin, -Style::Margin});
    home->_ShopButton = UiKit::MakeButton(f.root, "ShopButton", "<sprite=\"shopping-cart\" index=0>", {130, 130},
                                          {0, 0}, {1, 1, 1, 0.18f})
                            ->gameObject();
    UiKit::Anchor(home->_ShopButton, {0, 1}, {Style::Margin, -Style::Margin});
    // The extra 15 is half the height difference between the 130 high corner buttons and the 100
    // high pill, which lines up their middles when all three hang by their top edges.
    CoinCounter(f.root, {0.5f, 1}, {0, -Style::Margin - 15});
    f.root->SetActive(false);
}

namespace {

// A frame with a big icon and a line of text under it.
void Message(ViewFrame& f, const std::string& icon, const std::string& text) {
    auto* ic = UiKit::Box(f.body, "Icon", {300, 300}, {0, 200});
    UiKit::Icon(ic, icon, 220, {1, 1, 1, 0.85f});
    auto* msg = UiKit::Box(f.body, "Message", {860, 300}, {0, -80});
    auto* t = UiKit::Label(msg, text, Style::BodySize, Style::TextLight, false);
    t->wrap = true;
}

// A hidden view with a way back, for screens whose content comes later.
template <class T>
T* MessageView(engine::GameObject* views, const std::string& name, const std::string& title, const std::string& icon,
               const std::string& text) {
    auto* view = Holder<T>(views, name + "Holder");
    ViewFrame f = ViewFrame::Make(view->gameObject(), name, title, Style::Background, true);
    Message(f, icon, text);
    view->_View = f.root;
    view->_BackButton = f.backButton;
    f.root->SetActive(false);
    return view;
}

}  // namespace

// The promotion page of the board-game edition, with the way to its web site.
static void BuildBoardGameView(engine::GameObject* views, GameScene& game) {
    ViewFrame f = ViewFrame::Make(views, "BoardGame", Tr("home.board-game"), Style::Background, true);
    engine::GameObject* root = f.root;
    // The handler copies the root pointer because f is a local that is gone by the time of a tap.
    // It only hides this page and does not open another.
    engine::Button::OnTap(f.backButton, [root] { root->SetActive(false); });

    // The box of the edition: a lid with the name and a few tiles on it.
    auto* box = UiKit::Box(f.body, "Box", {620, 460}, {0, 470});
    // The name and tiles are children of the box, so they turn with it: the first tile's own -5
    // degrees becomes -9 on screen, the second one's 6 becomes 2.
    box->Transform().SetLocalEulerAngles({0, 0, -4});
    UiKit::Panel(box, Style::Primary, Style::CardRadius);
    auto* name = UiKit::Box(box, "Name", {580, 150}, {0, 90});
    auto* nameText = UiKit::Label(name, "ZORVIC", 130, Style::TextLight);
    nameText->outlineWidth = 5;
    nameText->outlineColor = {0.55f, 0.28f, 0, 1};
    const char* tiles[] = {"MO", "TS", "LIS", "TE"};
    const engine::Color tileColors[] = {Style::Secondary, Style::Success, Style::Danger, {0.61f, 0.36f, 0.90f, 1}};
    // The count must match both tiles and tileColors, which are read by the same index.
    for (int i = 0; i < 4; ++i) {
        // The centres fall at -195, -65, 65 and 195, an even row around the middle. With tiles 120
        // wide and steps of 130, neighbours are 10 apart before they are turned.
        auto* tile = UiKit::Box(box, std::string("Tile") + tiles[i], {120, 100}, {-195 + i * 130.0f, -90});
        tile->Transform().SetLocalEulerAngles({0, 0, (i % 2 ? 6.0f : -5.0f)});
        UiKit::Panel(tile, tileColors[i], 22);
        UiKit::Label(UiKit::Stretched(tile, "Text"), tiles[i], 48, Style::TextLight);
    }

    auto* headline = UiKit::Box(f.body, "Headline", {940, 110}, {0, 160});
    UiKit::LabelKey(headline, "board-game.headline", Style::HeadingSize, Style::Coin);
    auto* text = UiKit::Box(f.body, "Description", {880, 260}, {0, -20});
    UiKit::LabelKey(text, "board-game.description", Style::BodySize, Style::TextLight, false)->wrap = true;

    struct Feature {
        const char* icon;
        const char* key;
    };
    const Feature features[] = {{"users", "board-game.players"}, {"child", "board-game.age"},
                                {"hourglass-half", "board-game.duration"}};
    // Subtracting 1 centres the three chips at -320, 0 and 320, with 20 between them. A fourth
    // feature needs a new loop bound and new spacing. The text key also serves as the chip's
    // object name.
    for (int i = 0; i < 3; ++i) {
        auto* chip = UiKit::Box(f.body, features[i].key, {300, 200}, {(i - 1) * 320.0f, -280});
        UiKit::Panel(chip, {1, 1, 1, 0.1f}, 36, false);
        UiKit::Icon(UiKit::Box(chip, "Icon", {100, 90}, {0, 40}), features[i].icon, 64, Style::Primary);
        auto* label = UiKit::LabelKey(UiKit::Box(chip, "Label", {280, 70}, {0, -45}), features[i].key,
                                      Style::SmallSize, Style::TextLight);
        label->autoSize = true;
    }
    engine::Button* visit = UiKit::MakeButton(f.body, "VisitButton",
                                              "<sprite=\"external-link\" index=0>  " + Tr("board-game.visit"),
                                              {920, 160}, {0, -500}, Style::Success);
    // The address is asked for at the tap, not while the page is being built.
    visit->onClick += [] { engine::Shell::OpenUrl(GameSettings::ProductSite()); };
    // With no manager component to hold it, the page is reached through this pointer.
    game.boardGameView = root;
    root->SetActive(false);
}

// The avatar names are filled in first, so a builder that reads them from game finds the full set.
void BuildOnlineViews(engine::GameObject* views, GameScene& game) {
    // The rankings, the account view and the result view share one avatar set.
    game.avatars._avatars = AvatarPicture::Names();
    BuildTournamentHomeView(views, game);
    BuildTournamentEntryView(views, game);
    BuildAccountView(views, game);
    BuildWinTournamentView(views, game);
    BuildBoardGameView(views, game);
}

void BuildNotificationToast(engine::GameObject* canvas) {
    auto* holder = UiKit::Stretched(canvas, "NotificationToast");
    auto* pill = UiKit::Box(holder, "Pill", {940, 200});
    UiKit::Anchor(pill, {0.5f, 1}, {0, -170});
    UiKit::Panel(pill, Style::Surface, 44);
    auto* toast = holder->AddComponent<NotificationToast>();
    // The group sits on the holder above the pill, so it covers the background, the icon and both
    // lines together.
    toast->_group = holder->AddComponent<engine::CanvasGroup>();
    UiKit::Icon(UiKit::Box(pill, "Icon", {120, 120}, {-380, 0}), "bell", 72, Style::Primary);
    auto* title = UiKit::Box(pill, "Title", {740, 70}, {60, 40});
    // Both texts start empty and are reached through the toast's fields. They span -310 to 430,
    // leaving 10 after the icon, which ends at -320.
    toast->_title = UiKit::Label(title, "", Style::BodySize, Style::TextDark, true, engine::TextAlign::Left);
    auto* text = UiKit::Box(pill, "Text", {740, 70}, {60, -40});
    toast->_text = UiKit::Label(text, "", Style::SmallSize, Style::Muted, false, engine::TextAlign::Left);
    toast->_text->autoSize = true;
}

}  // namespace zorvic
