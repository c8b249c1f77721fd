/*
 * Holds one line of text, shows it through a text component and places a blinking caret after it.
 * Typing and edit keys count only while the field has the focus, and each change of the text goes
 * through Apply, which cuts, compares, stores, shows and then notifies. Enter, a lost selection
 * and disabling end the edit through DeactivateInputField, which returns at once when the focus is
 * already gone.
 */
#include "engine/ui/InputField.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Utf8.h"
#include "engine/ui/CanvasGroupChain.h"
#include "engine/ui/Graphic.h"
#if defined(__EMSCRIPTEN__)
#include "engine/platform/web/WebPage.h"
#endif
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The first `limit` code points of text.
std::string Truncate(const std::string& text, int limit) {
    size_t pos = 0;
    for (int n = 0; n < limit && pos < text.size(); ++n) Utf8::Next(text, pos);
    return text.substr(0, pos);
}

int CodePoints(const std::string& text) {
    int n = 0;
    for (size_t pos = 0; pos < text.size(); ++n) Utf8::Next(text, pos);
    return n;
}

// Control characters have no place in a one-line field.
std::string Printable(const std::string& utf8) {
    std::string out;
    for (char c : utf8) {
        auto b = static_cast<unsigned char>(c);
        // Bytes of 0x80 and above pass, as they are the parts of multi-byte UTF-8 characters.
        if (b >= 0x20 && b != 0x7F) out.push_back(c);
    }
    return out;
}

}  // namespace

bool InputField::IsInteractable() const { return interactable && CanvasGroupChain::AllowsInteraction(*gameObject()); }

void InputField::Apply(std::string value, bool notify) {
    if (characterLimit > 0) value = Truncate(value, characterLimit);
    // Compared after the cut: with a limit of 3, setting "abcd" over "abc" changes and notifies
    // nothing.
    if (value == text_) return;
    text_ = std::move(value);
    Show();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::Show() {
    if (textComponent) {
        textComponent->richText = false;
        textComponent->SetText(text_);
    }
    if (placeholder) placeholder->SetEnabled(text_.empty());
}

void InputField::Start() { Show(); }

// [SECTION] Focus

void InputField::ActivateInputField() {
    if (focused_ || !IsActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    blinkStart_ = Time::UnscaledNow();
    SDL_StartTextInput();
#if defined(__EMSCRIPTEN__)
    web::WebPage::BeginTextEntry();
#endif
    if (Input* input = Input::Current()) input->SetSelected(this);
    EnsureCaret();
    PlaceCaret();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the calls below, so an OnDeselect that arrives during them returns at the
    // test above and onEndEdit runs once per edit.
    focused_ = false;
    SDL_StopTextInput();
#if defined(__EMSCRIPTEN__)
    web::WebPage::EndTextEntry();
#endif
    if (Input* input = Input::Current(); input && input->Selected() == this) input->SetSelected(nullptr);
    if (GameObject* caret = caret_.Get()) caret->SetActive(false);
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(const PointerEvent& /*e*/) { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }
void InputField::OnDisable() { DeactivateInputField(); }

// [SECTION] Typing

void InputField::OnTextInput(const std::string& utf8) {
    if (!focused_) return;
    std::string typed = Printable(utf8);
    // With a limit of 10 and 8 code points held, 2 more fit; a text already over the limit leaves
    // room for 0, not a negative count.
    if (characterLimit > 0) typed = Truncate(typed, std::max(0, characterLimit - CodePoints(text_)));
    blinkStart_ = Time::UnscaledNow();
    if (!typed.empty()) Apply(text_ + typed, true);
}

void InputField::OnEditKey(EditKey key) {
    if (!focused_) return;
    blinkStart_ = Time::UnscaledNow();
    if (key == EditKey::Enter) {
        DeactivateInputField();
        return;
    }
    // Counts code points, not bytes: "né" is three bytes but two code points, and loses both bytes
    // of its last letter.
    if (!text_.empty()) Apply(Truncate(text_, CodePoints(text_) - 1), true);
}

// [SECTION] Caret

void InputField::EnsureCaret() {
    // Made on the first focus and then kept; caretColor is read only here.
    if (caret_ || !textComponent) return;
    GameObject* caret = textComponent->gameObject()->CreateChild("Caret");
    auto* image = caret->AddComponent<Image>();
    image->color = caretColor;
    image->raycastTarget = false;
    caret_ = Handle<GameObject>(caret);
}

void InputField::Update() {
    GameObject* caret = caret_.Get();
    if (!caret) return;
    // With a period of 0.5 the cycle lasts 1 second: 1.3 seconds after blinkStart_ the remainder
    // is 0.3 and the caret shows, at 1.7 it is 0.7 and the caret hides.
    bool shown = focused_ && std::fmod(Time::UnscaledNow() - blinkStart_, 2.0 * caretBlinkPeriod) < caretBlinkPeriod;
    caret->SetActive(shown);
    if (shown) PlaceCaret();
}

// Just after the last character, following the text's alignment.
void InputField::PlaceCaret() {
    GameObject* caret = caret_.Get();
    if (!caret || !textComponent) return;
    Rect r = textComponent->transform().GetRect();
    float height = std::min(textComponent->fontSize * 1.2f, r.height);
    float width = text_.empty() ? 0.0f : std::min(textComponent->PreferredSize().x, r.width);
    int align = static_cast<int>(textComponent->alignment);
    // Relies on TextAlign's values running in rows of three, left to right from the top row down:
    // 5 gives column 2 and row 1, the right edge at middle height.
    int column = align % 3, row = align / 3;
    float x = column == 0 ? r.x + width : (column == 1 ? r.center().x + width / 2 : r.max().x);
    float y = row == 0 ? r.max().y - height / 2 : (row == 1 ? r.center().y : r.y + height / 2);
    RectTransform& rt = caret->Transform();
    rt.SetSize(caretWidth, height);
    rt.SetLocalPosition({x, y, 0});
}

}  // namespace engine
