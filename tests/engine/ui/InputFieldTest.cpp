/*
 * Drives an InputField with made-up SDL events and checks its text, focus, callbacks and caret.
 * The fixture builds a field with a label and a placeholder, and logs what the two callbacks
 * report. Tests follow one path: Focus taps the field, Type and Press send events, and Frames lets
 * the scene advance before the state is read.
 */
#include <SDL2/SDL_events.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../input/PointerFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace engine::testing {
namespace {

class InputFieldTest : public PointerFixture {
protected:
    InputFieldTest() {
        GameObject* go = Box("Field", {540, 960}, {600, 120});
        field = go->AddComponent<InputField>();
        GameObject* label = go->CreateChild("Text");
        label->Transform().Stretch();
        field->textComponent = label->AddComponent<Text>();
        field->placeholder = go->CreateChild("Placeholder")->AddComponent<Text>();
        field->onValueChanged += [this](const std::string& t) { changes.push_back(t); };
        field->onEndEdit += [this](const std::string& t) { ended.push_back(t); };
        // Runs the scene once so that the new components are in place before a test sends input.
        Frames();
    }
    // The scene outlives the logs: ending the edit at teardown must not write to them.
    ~InputFieldTest() override {
        field->onValueChanged.Clear();
        field->onEndEdit.Clear();
    }
    void Type(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // The event starts zeroed and its last byte is left alone, so the text always ends in a
        // null. Longer input would be cut, possibly inside a character.
        std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
        input.HandleSdlEvent(e, {});
    }
    // Sends only the key going down; no release follows.
    void Press(SDL_Keycode key) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        input.HandleSdlEvent(e, {});
    }
    void Focus() {
        input.Tap(field->gameObject());
        Frames(2);
    }

    InputField* field = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ended;
};

TEST_F(InputFieldTest, TypingNeedsTheFocusATapGives) {
    // Input without focus is dropped, not kept for later: the x never shows up once the field is
    // focused.
    Type("x");
    Frames();
    EXPECT_EQ(field->text(), "");
    Focus();
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(input.Selected(), field);
    Type("Zo");
    Type("é");
    Frames();
    EXPECT_EQ(field->text(), "Zoé");
    EXPECT_EQ(field->textComponent->text(), "Zoé");
    EXPECT_FALSE(field->placeholder->enabled());
    // Two inputs in one frame still give two reports, each with the whole text so far.
    EXPECT_EQ(changes, (std::vector<std::string>{"Zo", "Zoé"}));
}

TEST_F(InputFieldTest, BackspaceRemovesOneCharacterAndTheLimitHolds) {
    field->characterLimit = 4;
    Focus();
    Type("ab");
    // Two characters plus three would make five, so the é is dropped and "abcd" remains.
    Type("cdé");
    Frames();
    EXPECT_EQ(field->text(), "abcd");
    Press(SDLK_BACKSPACE);
    // The é takes two bytes but counts as one character: it fits the free fourth place, and one
    // backspace removes it whole.
    Type("é");
    Press(SDLK_BACKSPACE);
    Frames();
    EXPECT_EQ(field->text(), "abc");
    // The limit also cuts text set from code.
    field->SetText("123456");
    EXPECT_EQ(field->text(), "1234");
    // Typed markup stays text.
    EXPECT_FALSE(field->textComponent->richText);
}

TEST_F(InputFieldTest, EnterOrAPressElsewhereEndsTheEdit) {
    for (bool byEnter : {true, false}) {
        SCOPED_TRACE(byEnter ? "enter" : "press elsewhere");
        // Both rounds share one fixture, so the log and the text start afresh; the text is reset
        // without adding to the changes.
        ended.clear();
        field->SetTextWithoutNotify("");
        Focus();
        Type("Max");
        Frames();
        if (byEnter)
            Press(SDLK_RETURN);
        else
            input.TapAt({100, 100});
        Frames(2);
        EXPECT_FALSE(field->isFocused());
        EXPECT_EQ(input.Selected(), nullptr);
        // One entry means the edit ended exactly once, even though focus and selection both went
        // away.
        EXPECT_EQ(ended, (std::vector<std::string>{"Max"}));
        Type("!");
        Frames();
        EXPECT_EQ(field->text(), "Max");
    }
}

TEST_F(InputFieldTest, CaretBlinksWhileFocused) {
    Focus();
    ASSERT_NE(field->Caret(), nullptr);
    std::vector<bool> shown;
    // Half a second shown, half hidden: sampled every two thirds of a second.
    for (int i = 0; i < 3; ++i) {
        // At 60 frames a second the samples fall near 0, 0.67 and 1.33 seconds: shown, hidden,
        // shown again.
        shown.push_back(field->Caret()->activeSelf());
        Frames(40);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
    Press(SDLK_RETURN);
    Frames(30);
    EXPECT_FALSE(field->Caret()->activeSelf());
}

}  // namespace
}  // namespace engine::testing
