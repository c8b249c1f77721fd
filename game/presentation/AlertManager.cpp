/*
 * Builds the message box and runs its life cycle. Alert sets the text, hands each button its label
 * and handler, and invokes ActivateAction, which Init has wired to show the box. A tap goes
 * through Press, which runs the handler stored for that button and then hides the box through
 * UnActivateAction, unless the handler opened another alert. Build creates the hidden hierarchy
 * and fills in the button fields but leaves Init to its caller, and Init has to run before the
 * first Alert for the box to appear.
 */
#include "game/presentation/AlertManager.h"

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "game/common/LocalizationManager.h"

namespace zorvic {

using engine::Button;
using engine::GameObject;
using engine::Text;

// Handlers are added, not replaced, so a second call would run a button's action twice per tap.
// Buttons must be assigned beforehand: a null one is skipped and stays unwired.
void AlertManager::Init() {
    // Last in the layer, so an alert draws over a tutorial step or a popup left open.
    ActivateAction += [this] {
        gameObject()->SetActive(true);
        gameObject()->SetAsLastSibling();
    };
    UnActivateAction += [this] { gameObject()->SetActive(false); };
    // The slot is read at the tap, not here, so each Alert can swap the handler without wiring the
    // button again.
    if (_confirmeButton) _confirmeButton->onClick += [this] { Press(ConfirmeAction); };
    if (_cancelButton) _cancelButton->onClick += [this] { Press(CancelAction); };
    if (_otherButton) _otherButton->onClick += [this] { Press(OtherAction); };
}

void AlertManager::Press(const Handler& action) {
    // The action may open the next alert and replace itself: keep a copy,
    // and leave that next alert up rather than close it unseen.
    const Handler run = action;
    // With 3 openings before the action, a count of 4 afterwards means it opened a new alert and
    // the box stays up; still 3 means it closes. An empty handler simply closes the box.
    const int opened = _openings;
    if (run) run();
    if (_openings == opened) UnActivateAction.Invoke();
}

// With an empty label the slot keeps its earlier handler, which the hidden button can't trigger.
void AlertManager::Offer(Button* button, const std::string& label, Handler action, Handler& slot) {
    if (!button) return;
    button->gameObject()->SetActive(!label.empty());
    if (label.empty()) return;
    if (Text* text = button->gameObject()->GetComponentInChildren<Text>(true)) text->SetText(label);
    slot = std::move(action);
}

void AlertManager::Alert(const std::string& message, const std::string& okMessage, Handler okAction,
                         const std::string& cancelMessage, const std::string& otherMessage, Handler cancelAction,
                         Handler otherAction) {
    if (_message) _message->SetText(message);
    // The fallback needs all three labels empty: with only a cancel label, the confirm button
    // stays hidden. okAction is attached to the fallback button too.
    const bool noLabel = okMessage.empty() && cancelMessage.empty() && otherMessage.empty();
    Offer(_confirmeButton, noLabel ? OkLabel() : okMessage, std::move(okAction), ConfirmeAction);
    Offer(_cancelButton, cancelMessage, std::move(cancelAction), CancelAction);
    Offer(_otherButton, otherMessage, std::move(otherAction), OtherAction);
    // Counted even when the box is already showing, since Press relies on the change to notice a
    // follow-up alert.
    ++_openings;
    ActivateAction.Invoke();
}

// Must not return an empty string: Offer would hide the button and leave a box without labels no
// way to close.
std::string AlertManager::OkLabel() {
    std::string label = LocalizationManager::GetString("common.ok");
    return label.empty() ? "OK" : label;
}

namespace {

// A child stretched across the card's width, `top` below its upper edge.
GameObject* Band(GameObject* card, const char* name, float padding, float top, float height) {
    GameObject* band = card->CreateChild(name);
    engine::RectTransform& t = band->Transform();
    // Anchored to both upper corners, the band takes its width from the card, and sizeDelta is
    // added to it: a 600 wide card with padding 40 gives 520. Up is positive, hence the negative
    // top.
    t.SetAnchors({0, 1}, {1, 1});
    t.pivot = {0.5f, 1};
    t.sizeDelta = {-2 * padding, height};
    t.anchoredPosition = {0, -top};
    return band;
}

Text* AddText(GameObject* go, const std::string& content, float size, engine::Color color, bool bold) {
    auto* text = go->AddComponent<Text>();
    text->SetText(content);
    text->fontSize = size;
    text->color = color;
    text->bold = bold;
    return text;
}

Button* AddButton(GameObject* row, const char* name, const AlertStyle& style, const AlertButtonStyle& look,
                  const std::string& label) {
    GameObject* go = row->CreateChild(name);
    // No width of its own: the row shares its width between the shown buttons.
    go->Transform().SetSize(0, style.buttonHeight);
    auto* fill = go->AddComponent<engine::Image>();
    fill->color = look.fill;
    fill->cornerRadius = style.buttonRadius;
    auto* button = go->AddComponent<Button>();
    // The caption sits below the button's object, where Offer looks for the Text to relabel.
    GameObject* caption = go->CreateChild("Label");
    caption->Transform().Stretch(style.labelInset, 0, style.labelInset, 0);
    Text* text = AddText(caption, label, style.labelSize, look.label, true);
    text->autoSize = true;
    return button;
}

}  // namespace

AlertManager* AlertManager::Build(GameObject* layer, const AlertStyle& style) {
    GameObject* root = layer->CreateChild("Alert");
    root->Transform().Stretch();
    root->SetActive(false);
    auto* alert = root->AddComponent<AlertManager>();

    // Padding, title, gap, message, gap, buttons, padding. With padding 40, title 60, message 200,
    // gap 20 and buttons 90 this gives 470; a new band needs its height and gap added here.
    const float height = 2 * style.padding + style.titleHeight + style.messageHeight + 2 * style.gap +
                         style.buttonHeight;
    GameObject* card = root->CreateChild("Card");
    card->Transform().SetSize(style.cardWidth, height);
    auto* face = card->AddComponent<engine::Image>();
    face->color = style.card;
    face->cornerRadius = style.cornerRadius;
    face->shadow = true;
    face->shadowOffset = style.shadowOffset;
    face->shadowBlur = style.shadowBlur;
    face->shadowColor = style.shadow;

    AddText(Band(card, "Title", style.padding, style.padding, style.titleHeight), style.title, style.titleSize,
            style.titleColor, true);
    const float messageTop = style.padding + style.titleHeight + style.gap;
    Text* message = AddText(Band(card, "Message", style.padding, messageTop, style.messageHeight), {},
                            style.messageSize, style.messageColor, false);
    message->wrap = true;
    message->autoSize = true;
    alert->_message = message;

    // Measured up from the lower edge: in the same example 470 - 40 - 90 = 340, one gap below the
    // message, which runs from 120 to 320.
    GameObject* row = Band(card, "Buttons", style.padding, height - style.padding - style.buttonHeight,
                           style.buttonHeight);
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = style.buttonSpacing;
    layout->childControlWidth = layout->childControlHeight = true;
    layout->childForceExpandWidth = layout->childForceExpandHeight = true;
    // Creation order sets the order in the row: cancel, other, confirm. These labels last only
    // until Alert passes its own.
    alert->_cancelButton = AddButton(row, "Cancel", style, style.cancel, LocalizationManager::GetString("common.cancel"));
    alert->_otherButton = AddButton(row, "Other", style, style.other, {});
    alert->_confirmeButton = AddButton(row, "Confirm", style, style.confirm, OkLabel());
    return alert;
}

}  // namespace zorvic
