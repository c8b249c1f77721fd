#pragma once
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/PointerHandlers.h"

namespace engine {

class GameObject;
class Graphic;
class Text;

// A one-line text box. A tap gives it the keyboard focus and opens the
// platform's text input; typed text is appended, backspace removes the
// last character, enter (or a press elsewhere) ends the edit. While
// focused a caret blinks after the text.
class InputField : public Component, public IPointerClickHandler, public ISelectHandler {
public:
    // Shows the text, literally (typed markup is not interpreted).
    Text* textComponent = nullptr;
    // Shown while the text is empty.
    Graphic* placeholder = nullptr;
    // Most characters (code points) the text may hold; 0: no limit.
    int characterLimit = 0;
    bool interactable = true;
    Color caretColor = Color::Black();
    float caretWidth = 4;  // layout units
    // Seconds shown, then as long hidden.
    float caretBlinkPeriod = 0.5f;

    // Runs on every change of the text, with the new text.
    Action<std::string> onValueChanged;
    // Runs when an edit ends, with the text.
    Action<std::string> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to characterLimit; runs onValueChanged when the text changes.
    void SetText(const std::string& value) { Apply(value, true); }
    void SetTextWithoutNotify(const std::string& value) { Apply(value, false); }

    bool isFocused() const { return focused_; }
    // Takes the keyboard focus and opens the text input.
    void ActivateInputField();
    // Closes the text input and runs onEndEdit.
    void DeactivateInputField();
    // Interactable here and in every CanvasGroup above.
    bool IsInteractable() const;
    // The caret object (under the text object), once the field was focused.
    GameObject* Caret() const { return caret_.Get(); }

    void OnPointerClick(const PointerEvent& e) override;
    void OnDeselect() override;
    void OnTextInput(const std::string& utf8) override;
    void OnEditKey(EditKey key) override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Apply(std::string value, bool notify);
    void Show();
    void EnsureCaret();
    void PlaceCaret();

    std::string text_;
    bool focused_ = false;
    // Blinking restarts from here (focus, each keystroke).
    double blinkStart_ = 0;
    Handle<GameObject> caret_;
};

}  // namespace engine
