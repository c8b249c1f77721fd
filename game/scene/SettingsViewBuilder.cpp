/*
 * Builds the settings panel: a backdrop, a card with three switches and four link buttons, the
 * version line, and a debug area at the foot. The SettingsManagers component sits on an outer
 * holder that stays active, while the panel under it starts hidden. Most controls are handed over
 * by writing their pointers into its fields, for the switches and debug tools through small tables
 * of field addresses. game.views must be set beforehand, because the card is fitted to it.
 */
#include "game/scene/SettingsViewBuilder.h"

#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/presentation/ButtonOpenURL.h"
#include "game/presentation/ButtonSetting.h"
#include "game/presentation/FitToRect.h"
#include "game/presentation/ShrinkToFit.h"
#include "game/presentation/VersionText.h"
#include "game/scene/Style.h"
#include "game/scene/UiKit.h"
#include "game/root/DebugManager.h"
#include "game/common/LocalizationManager.h"
#include "game/root/SettingsManagers.h"
#include "game/store/AddPieces.h"

namespace zorvic {
namespace {

using engine::Color;

// Extra card height for the debug area, which takes 560 of it and stands 30 above the card's lower
// edge. With it the card measures 1340 + 600 = 1940.
constexpr float kDebugHeight = 600;
constexpr float kMainHeight = 1340;

std::string Tr(const std::string& path) { return LocalizationManager::GetString(path); }

// The developers' area at the foot of the card: account texts, the coin
// field and the four tools. Developer-only, so its texts stay English.
engine::GameObject* BuildDebugArea(engine::GameObject* card) {
    constexpr Color Ink{0.30f, 0.32f, 0.42f, 1};
    constexpr Color ToolFill{0.93f, 0.94f, 0.97f, 1};
    engine::GameObject* area = UiKit::Box(card, "Debug", {820, kDebugHeight - 40});
    UiKit::Anchor(area, {0.5f, 0}, {0, 30});
    UiKit::Panel(area, {0.97f, 0.97f, 0.99f, 1}, 32, false);
    // Added first because the labels and tool buttons made below are stored straight into its
    // fields.
    auto* debug = area->AddComponent<DebugManager>();

    auto* heading = UiKit::Box(area, "Heading", {760, 60});
    UiKit::Anchor(heading, {0.5f, 1}, {0, -16});
    UiKit::Label(heading, "<sprite=\"bug\" index=0>  DEBUG", 32, Style::Danger);
    auto* name = UiKit::Box(area, "PlayerName", {760, 50});
    UiKit::Anchor(name, {0.5f, 1}, {0, -80});
    debug->_PlayerName = UiKit::Label(name, "", 28, Ink, false, engine::TextAlign::Left);
    auto* uuid = UiKit::Box(area, "PlayerUUID", {760, 50});
    UiKit::Anchor(uuid, {0.5f, 1}, {0, -130});
    debug->_PlayerUUID = UiKit::Label(uuid, "", 24, Ink, false, engine::TextAlign::Left);
    // A long identifier shrinks down to size 16 to stay on its line.
    debug->_PlayerUUID->autoSize = true;
    debug->_PlayerUUID->minFontSize = 16;

    auto* fieldBox = UiKit::Box(area, "AddPieces", {760, 90});
    UiKit::Anchor(fieldBox, {0.5f, 1}, {0, -200});
    // The panel has to be a raycast target, or a tap on the box would not reach the input field.
    UiKit::Panel(fieldBox, Style::Surface, 20, false)->raycastTarget = true;
    auto* field = fieldBox->AddComponent<engine::InputField>();
    auto* hint = UiKit::Stretched(fieldBox, "Placeholder");
    field->placeholder = UiKit::Label(hint, "<sprite=\"database\" index=0>  + coins (e.g. 500 or -20)", 28, Style::Muted,
                                      false);
    auto* typed = UiKit::Stretched(fieldBox, "Text");
    field->textComponent = UiKit::Label(typed, "", 32, Style::TextDark);
    field->characterLimit = 11;
    fieldBox->AddComponent<AddPieces>();

    // One row per tool button. slot is the address of the DebugManager field that receives the
    // button's object, so a new tool needs a field there and a row here.
    struct Tool {
        const char* name;
        const char* caption;
        engine::GameObject** slot;
        float x, y;
    };
    // Columns at x = -195 and 195 with buttons 370 wide span exactly the 760 of the boxes above
    // and leave 20 between them. Rows 120 apart with buttons 100 high also leave 20.
    const Tool tools[] = {{"PlayerResetButton", "Forget account", &debug->_PlayerResetButton, -195, -330},
                          {"PlayerDebugButton", "Test account", &debug->_PlayerDebug, 195, -330},
                          {"ResetButton", "Clear all data", &debug->_ResetButton, -195, -450},
                          {"QuitButton", "Quit", &debug->_QuitButton, 195, -450}};
    for (const Tool& t : tools) {
        auto* b = UiKit::MakeButton(area, t.name, t.caption, {370, 100}, {0, 0}, ToolFill, Style::TextDark);
        UiKit::Anchor(b->gameObject(), {0.5f, 1}, {t.x, t.y});
        *t.slot = b->gameObject();
    }
    return area;
}

}  // namespace

void BuildSettingsPanel(engine::GameObject* overlay, GameScene& game, bool debugMenu) {
    auto* holder = UiKit::Stretched(overlay, "SettingsHolder");
    // On the holder, not on the root, because the root is deactivated at the end and would take
    // the component down with it.
    auto* settings = holder->AddComponent<SettingsManagers>();
    game.settings = settings;

    auto* root = UiKit::Stretched(holder, "Settings");
    root->AddComponent<engine::Image>()->color = Style::Backdrop;
    settings->_View = root;

    // With the debug area the card grows downwards and the usual rows keep their places.
    const float debugHeight = debugMenu ? kDebugHeight : 0;
    // The card stays inside what the views get (the safe area less the banner).
    auto* frame = UiKit::Stretched(root, "Frame");
    // Reads game.views at this moment, so the views have to be created before the panel.
    frame->AddComponent<FitToRect>()->target = game.views;
    auto* cardBox = UiKit::Box(frame, "Card", {900, kMainHeight + debugHeight});
    UiKit::Panel(cardBox, Style::Surface, Style::CardRadius);
    // Keeps at least the given margin by scaling the card down where the frame is too small for
    // it, which matters most at the full 1940.
    cardBox->AddComponent<ShrinkToFit>()->margin = 30;
    // Main keeps the same height whatever cardBox measures and hangs from its top edge. The
    // offsets below are relative to Main's centre, so the debug area does not shift them.
    auto* card = UiKit::Box(cardBox, "Main", {900, kMainHeight});
    UiKit::Anchor(card, {0.5f, 1}, {0, 0});
    auto* title = UiKit::Box(card, "Title", {800, 120}, {0, 540});
    UiKit::LabelKey(title, "settings.title", Style::HeadingSize, Style::TextDark);
    auto* close = UiKit::MakeButton(card, "CloseButton", "<sprite=\"times\" index=0>", {110, 110}, {0, 0},
                                    {0.92f, 0.93f, 0.96f, 1}, Style::TextDark);
    UiKit::Anchor(close->gameObject(), {1, 1}, {-30, -30});
    settings->_CloseButton = close->gameObject();

    // target is the address of a SettingsManagers field; the loop stores the new switch through
    // it.
    struct Row {
        const char* icon;
        const char* key;
        ButtonSetting** target;
    };
    Row rows[] = {{"volume-up", "settings.sound", &settings->_SoundButton},
                  {"mobile", "settings.vibration", &settings->_vibrationButton},
                  {"bell", "settings.notifications", &settings->_notificationButton}};
    // The three rows land at 370, 210 and 50. Each is 140 high, so the step of 160 leaves 20
    // between them, and the last one ends at -20, above the first button.
    float y = 370;
    for (const Row& r : rows) {
        auto* row = UiKit::Box(card, r.key, {780, 140}, {0, y});
        auto* ic = UiKit::Box(row, "Icon", {90, 90}, {-330, 0});
        UiKit::Icon(ic, r.icon, 64, Style::Secondary);
        auto* label = UiKit::Box(row, "Label", {440, 100}, {-60, 0});
        // The label spans x from -280 to 160, between the icon, which ends at -285, and the
        // switch, which starts at 200. A wider label would run into one of them.
        UiKit::LabelKey(label, r.key, Style::BodySize, Style::TextDark, true, engine::TextAlign::Left);
        auto* sw = UiKit::Box(row, "Switch", {180, 90}, {290, 0});
        *r.target = ButtonSetting::Build(sw);
        y -= 160;
    }
    Color link{0.93f, 0.94f, 0.97f, 1};
    // Tr resolves the caption once, here, so the button gets finished text and not a key. The four
    // buttons sit 140 apart and are 120 high.
    settings->_RateButton = UiKit::MakeButton(card, "RateButton", "<sprite=\"star\" index=0>  " + Tr("settings.rate"),
                                              {740, 120}, {0, -110}, Style::Primary)
                                ->gameObject();
    settings->_ContactButton =
        UiKit::MakeButton(card, "ContactButton", "<sprite=\"envelope\" index=0>  " + Tr("settings.contact"),
                          {740, 120}, {0, -250}, link, Style::TextDark)
            ->gameObject();
    auto* site = UiKit::MakeButton(card, "WebSiteButton", "<sprite=\"globe\" index=0>  " + Tr("settings.website"),
                                   {740, 120}, {0, -390}, link, Style::TextDark);
    // This button is not stored in SettingsManagers; its action comes from the component on the
    // button itself.
    site->gameObject()->AddComponent<ButtonOpenURL>();
    settings->_PrivacyButton =
        UiKit::MakeButton(card, "PrivacyButton", "<sprite=\"lock\" index=0>  " + Tr("settings.privacy"), {740, 120},
                          {0, -530}, link, Style::TextDark)
            ->gameObject();
    auto* version = UiKit::Box(card, "Version", {740, 50}, {0, -620});
    // The label first: the version text finds it when created.
    UiKit::Label(version, "", 26, Style::Muted, false);
    version->AddComponent<VersionText>();
    settings->_debugMenu = debugMenu;
    // Built whether or not debugMenu is set. The flag and the area both go to SettingsManagers;
    // the only thing decided here is the card's height.
    settings->_DEBUG = BuildDebugArea(cardBox);
    game.settingsView = root;
    // Last, once everything is wired: the panel starts closed and is opened through _View.
    root->SetActive(false);
}

}  // namespace zorvic
