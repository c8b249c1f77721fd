/*
 * Builds the account creation form in code and hands the finished view to the scene.
 * BuildAccountView makes the holder, frame and card, then helpers add the highlight frame, the
 * name field and the avatar grid, each storing the objects it makes in CreateAccountView for later
 * use. The avatars themselves are not made here; the view only receives a function that makes one.
 * A small component recolours the name field as it gains and loses the keyboard.
 */
#include "game/scene/AccountViewBuilder.h"

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/online/CreateAccountView.h"
#include "game/scene/Style.h"
#include "game/scene/UiKit.h"
#include "game/scene/ViewFrame.h"
#include "game/common/LocalizationManager.h"

namespace zorvic {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The authored look, positions in the view's body (centre at 0).
namespace Look {
constexpr Vec2 CardSize{980, 1060};
// The card covers y from -370 to 690 in the body, which leaves 90 above the top of the validate
// button at -460.
constexpr Vec2 CardPosition{0, 160};
constexpr float NameLabelY = 460;
constexpr Vec2 FieldSize{880, 130};
// Within the card the field covers y from 280 to 410. The label above starts at 425 and the rule
// below ends at 270, so moving or resizing one of them means checking the other two.
constexpr float FieldY = 345;
constexpr float HintY = 245;
constexpr float AvatarLabelY = 160;
constexpr int Columns = 6;
constexpr float Cell = 134;
constexpr float CellSpacing = 14;
constexpr float AvatarsY = -195;
// Smaller than the cell of 134, which leaves 11 on each side where the selection ring can show.
constexpr float PictureDiameter = 112;
constexpr Vec2 ValidateSize{720, 160};
constexpr float ValidateY = -540;
constexpr Color FieldFill{0.94f, 0.95f, 0.98f, 1};
constexpr Color FieldFocusFill{1, 0.98f, 0.93f, 1};
constexpr float FrameMargin = 10;
}  // namespace Look

// The name field's own look while it has the keyboard: a warm fill and
// edge inside the highlight frame; idle, a quiet grey box.
class FieldFocusLook : public engine::Component {
public:
    engine::InputField* field = nullptr;
    engine::Image* box = nullptr;

    void Update() override {
        // Both pointers are filled in only after the component has been added, so an Update
        // without them must do nothing.
        if (!field || !box) return;
        // Focus is read afresh on each Update, so the look follows it without any focus event.
        const bool focused = field->isFocused();
        box->color = focused ? Look::FieldFocusFill : Look::FieldFill;
        box->outlineColor = focused ? Color{1, 0.85f, 0.55f, 1} : Color{0.82f, 0.84f, 0.90f, 1};
    }
};

engine::Text* FormLabel(GameObject* card, const std::string& name, const std::string& key, float y) {
    GameObject* go = UiKit::Box(card, name, {Look::FieldSize.x, 70}, {0, y});
    auto* t = UiKit::LabelKey(go, key, Style::BodySize, Color::Black(), true, engine::TextAlign::Left);
    t->autoSize = true;
    return t;
}

void BuildNameField(GameObject* card, CreateAccountView& view) {
    view._nameLabel = FormLabel(card, "NameLabel", "account.name-label", Look::NameLabelY);
    GameObject* fieldBox = UiKit::Box(card, "NameField", Look::FieldSize, {0, Look::FieldY});
    engine::Image* box = UiKit::Panel(fieldBox, Look::FieldFill, 32, false);
    // The box has to receive taps for the field under them to gain the keyboard.
    box->raycastTarget = true;
    box->outlineWidth = 3;
    auto* field = fieldBox->AddComponent<engine::InputField>();
    // The icon's centre lies at x -375 and its right edge at -330. The text boxes below are 720
    // wide and centred at 40, so they begin at -320, just clear of it.
    GameObject* icon = UiKit::Box(fieldBox, "Icon", {90, 90}, {-Look::FieldSize.x / 2 + 65, 0});
    UiKit::Icon(icon, "pencil", 48, Style::Muted);
    GameObject* hint = UiKit::Box(fieldBox, "Placeholder", {Look::FieldSize.x - 160, 100}, {40, 0});
    field->placeholder = UiKit::LabelKey(hint, "account.name-placeholder", Style::BodySize, Style::Muted, false,
                                         engine::TextAlign::Left);
    // Same size and position as the placeholder, so typed text appears exactly where the hint
    // stood.
    GameObject* typed = UiKit::Box(fieldBox, "Text", {Look::FieldSize.x - 160, 100}, {40, 0});
    field->textComponent = UiKit::Label(typed, "", Style::HeadingSize * 0.9f, Style::TextDark, true,
                                        engine::TextAlign::Left);
    field->caretColor = Style::Primary;
    field->caretWidth = 6;
    auto* look = fieldBox->AddComponent<FieldFocusLook>();
    look->field = field;
    look->box = box;
    view._inputField = field;
    auto* rule = UiKit::LabelKey(UiKit::Box(card, "NameRule", {Look::FieldSize.x, 50}, {0, Look::HintY}),
                                 "account.name-rule", Style::SmallSize * 0.85f, Style::Muted, false,
                                 engine::TextAlign::Left);
    rule->autoSize = true;
}

// One avatar toggle: the selected mark (a ring in the accent colour) under the picture.
engine::Toggle* AvatarToggle(GameObject* container) {
    GameObject* go = UiKit::Box(container, "Avatar", {Look::Cell, Look::Cell});
    // A fully transparent image makes the whole cell react to taps, as the ring below is not a
    // raycast target.
    auto* hit = go->AddComponent<engine::Image>();
    hit->color = Color::Clear();
    auto* toggle = go->AddComponent<engine::Toggle>();
    GameObject* ring = UiKit::Box(go, "Selected", {Look::Cell, Look::Cell});
    // A corner radius of half the cell, 67, turns the square panel into a circle.
    toggle->graphic = UiKit::Panel(ring, Style::Primary, Look::Cell / 2, true);
    toggle->graphic->raycastTarget = false;
    // The toggle is returned inactive and without a picture; it stays hidden until the caller
    // switches it on.
    go->SetActive(false);
    return toggle;
}

void BuildAvatarGrid(GameObject* card, CreateAccountView& view) {
    view._avatarLabel = FormLabel(card, "AvatarLabel", "account.avatar-label", Look::AvatarLabelY);
    // Six cells and five gaps: 6 * 134 + 5 * 14 = 874, just inside the field's width of 880.
    const float width = Look::Columns * Look::Cell + (Look::Columns - 1) * Look::CellSpacing;
    // Four rows give 4 * 134 + 3 * 14 = 578, room for 24 avatars. Only the column count is fixed,
    // so a 25th would open a fifth row below the panel.
    const float height = 4 * Look::Cell + 3 * Look::CellSpacing;
    GameObject* area = UiKit::Box(card, "Avatars", {width, height}, {0, Look::AvatarsY});
    UiKit::Panel(area, Style::Surface, 34, false)->raycastTarget = false;
    auto* grid = area->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {Look::Cell, Look::Cell};
    grid->spacing = {Look::CellSpacing, Look::CellSpacing};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = Look::Columns;
    grid->childAlignment = engine::LayoutAlignment::UpperCenter;
    view._toggleGroup = area->AddComponent<engine::ToggleGroup>();
    // No avatar is chosen until the player picks one.
    view._toggleGroup->allowSwitchOff = true;
    // The container for the toggles and the area to highlight are the same object here.
    view._toggleContainer = area;
    view._avatarArea = area;
    // The function itself is stored, not a toggle, so the view can make as many as it needs.
    view._toggleTemplate = AvatarToggle;
    view._avatarDiameter = Look::PictureDiameter;
}

// Drawn under the form: what it surrounds is opaque, so only a bright ring
// of the frame's margin shows around it.
void BuildFrame(GameObject* card, CreateAccountView& view) {
    GameObject* frame = UiKit::Box(card, "HighlightFrame", Look::FieldSize);
    UiKit::Panel(frame, Style::Primary, 44, false)->raycastTarget = false;
    view._highlightFrame = frame;
    view._frameMargin = Look::FrameMargin;
    frame->SetActive(false);
}

}  // namespace

void BuildAccountView(GameObject* views, GameScene& game) {
    GameObject* holder = UiKit::Stretched(views, "CreateAccountHolder");
    auto* view = holder->AddComponent<CreateAccountView>();
    ViewFrame f = ViewFrame::Make(holder, "CreateAccount", LocalizationManager::GetString("account.title"),
                                  Style::Background, true);
    view->_View = f.root;
    view->_closeButton = f.backButton;
    GameObject* card = UiKit::Box(f.body, "Form", Look::CardSize, Look::CardPosition);
    UiKit::Panel(card, Style::Surface, Style::CardRadius);
    // The frame must be built before the field and the grid: later siblings are drawn over earlier
    // ones, and built last it would cover them.
    BuildFrame(card, *view);
    BuildNameField(card, *view);
    BuildAvatarGrid(card, *view);
    view->_validateButton =
        UiKit::MakeButton(f.body, "ValidateButton", "<sprite=\"check\" index=0>  " + LocalizationManager::GetString("account.validate"),
                          Look::ValidateSize, {0, Look::ValidateY}, Style::Success);
    // This matches the black that FormLabel gives the two labels; change both together.
    view->_labelColor = Color::Black();
    // The view keeps a pointer into the scene object, so game must outlive it.
    view->_avatarsSO = &game.avatars;
    game.account = view;
    // Only the frame's root is hidden. The holder, which carries the CreateAccountView component,
    // stays active.
    f.root->SetActive(false);
}

}  // namespace zorvic
